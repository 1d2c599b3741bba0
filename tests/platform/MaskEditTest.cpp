// Masked edits read and write their text in the class library's way:
// fixed characters kept, untyped positions as blanks.

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "MaskEdit.h"

namespace {

TEST(MaskEdit, TextIsSetPositionByPosition) {
    struct Case {
        const char* mask;
        const char* set;
        const char* text;     // Text afterwards
        const char* editText; // what the edit shows
    };
    const Case cases[] = {
        {"99:99;1;_", "09:30", "09:30", "09:30"},
        {"99:99;1;_", "9", "9 :  ", "9_:__"},
        {"99:99;1;_", "", "  :  ", "__:__"},
        {"#0.9;1;_", "-1.5", "-1.5", "-1.5"},
        {"99.9;1;_", "07.0", "07.0", "07.0"},
        // What does not fit its position leaves it blank.
        {"99.9;1;_", "abc", "  . ", "__._"},
        {"99.9;1;_", "7.5", "7 . ", "7_._"},
        // Without saved literals the text holds the typed positions only.
        {"99:99;0;_", "0930", "0930", "09:30"},
        {">LL;1;_", "ab", "AB", "AB"},
        {"\\A99;1;*", "A12", "A12", "A12"},
    };
    for (const Case& c : cases) {
        TMaskEdit edit;
        edit.SetEditMask(c.mask);
        edit.SetText(c.set);
        EXPECT_EQ(edit.Text(), c.text) << c.mask << " <- " << c.set;
        EXPECT_EQ(edit.EditText(), c.editText) << c.mask << " <- " << c.set;
    }
}

TEST(MaskEdit, TypingFillsTheMaskAndChangesRunTheHandler) {
    TMaskEdit edit;
    edit.SetEditMask("99:99;1;_");
    edit.SetText("00:00");
    edit.show();
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    edit.setFocus();
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "1230");
    EXPECT_EQ(edit.Text(), "12:30");
    EXPECT_GE(changes.count(), 1);

    // Letters do not go into digit positions.
    edit.SetText("");
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "x7");
    EXPECT_EQ(edit.Text(), "7 :  ");

    changes.clear();
    edit.SetText("08:15");
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
