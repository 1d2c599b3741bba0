/*
 * Tests that Text ends every line with CR LF, that SetText splits at CR LF, LF or CR, and that
 * IndexOf ignores case.
 */
#include <gtest/gtest.h>

#include "StringList.h"

TEST(StringList, TextJoinsEachLineWithCrLf) {
    StringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("Junioren");
    list.Add("");
    list.Add("Elite");
    // The empty line still gets its own CR LF, and so does the last line.
    EXPECT_EQ(list.Text(), "Junioren\r\n\r\nElite\r\n");
}

TEST(StringList, SetTextSplitsAtEveryLineBreak) {
    struct Case {
        const char* text;
        std::vector<AnsiString> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    // A trailing break adds no line, while "\n\r" counts as two breaks.
    for (const Case& c : cases) {
        StringList list;
        list.SetText(c.text);
        EXPECT_EQ(list.Lines(), c.lines) << c.text;
    }
}

TEST(StringList, IndexOfIgnoresCaseAndBoundsAreChecked) {
    StringList list;
    list.SetText("Junioren\r\nElite\r\n");
    EXPECT_EQ(list.IndexOf("ELITE"), 1);
    EXPECT_EQ(list.IndexOf("Senioren"), -1);
    // Only indices 0 and 1 exist.
    EXPECT_THROW(list.Delete(2), Exception);
    list.Insert(0, "Pony");
    EXPECT_EQ(list[0], "Pony");
}
