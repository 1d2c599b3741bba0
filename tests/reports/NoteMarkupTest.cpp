// Where the note lines of the post sheet break: measured in page units in
// "Arial" 9 units high, in which "Hufeisen" is 31.8 units wide (34.0
// bold), a blank 2.2 and an "i" 1.8.

#include <gtest/gtest.h>

#include "NoteMarkup.h"

namespace {

TEST(NoteMarkup, LinesBreakBetweenWordsAndInsideLongOnes) {
    struct Case {
        std::vector<AnsiString> lines;
        double width;
        std::vector<AnsiString> wrapped;
    };
    const Case cases[] = {
        {{"Hufeisen Hufeisen Hufeisen"}, 70, {"Hufeisen Hufeisen", "Hufeisen"}},
        // The blanks at a break are dropped, the tags among them kept.
        {{"Hufeisen    Hufeisen"}, 40, {"Hufeisen", "Hufeisen"}},
        {{"Hufeisen <I> Hufeisen"}, 40, {"Hufeisen <I>", "Hufeisen"}},
        {{"Hufeisen <I>Hufeisen</I> Hufeisen"}, 40, {"Hufeisen", "<I>Hufeisen</I>", "Hufeisen"}},
        // A tag takes no room; what only looks like one is text.
        {{"<B> Hufeisen"}, 40, {"<B> Hufeisen"}},
        {{"<x> Hufeisen"}, 40, {"<x>", "Hufeisen"}},
        // A word longer than a line breaks where it reaches the edge.
        {{"iiiiiiiiiiii"}, 10, {"iiiii", "iiiii", "ii"}},
        {{"Hufeisen iiiiiiiiiiiiiiiiiiiiii"}, 35, {"Hufeisen", "iiiiiiiiiiiiiiiiiii", "iii"}},
        // Bold text is measured bold, on the lines below too.
        {{"Hufeisen Hufeisen"}, 67, {"Hufeisen Hufeisen"}},
        {{"<B>Hufeisen Hufeisen"}, 67, {"<B>Hufeisen", "Hufeisen"}},
        {{"<b>x", "Hufeisen Hufeisen"}, 67, {"<b>x", "Hufeisen", "Hufeisen"}},
        {{"<B>x</b>", "Hufeisen Hufeisen"}, 67, {"<B>x</b>", "Hufeisen Hufeisen"}},
        // Empty lines and a line's indent stay.
        {{"", "  Hufeisen", ""}, 80, {"", "  Hufeisen", ""}},
        {{}, 80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.empty() ? AnsiString() : c.lines.back());
        EXPECT_EQ(WrapMarkupLines(c.lines, c.width, 9), c.wrapped);
    }
}

} // namespace
