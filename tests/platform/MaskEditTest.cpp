// Masked edits read and write their text in the class library's way:
// fixed characters kept, untyped positions as blanks.

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <functional>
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

// The class library's masked edit selects its whole text when the focus
// comes in, so what is typed replaces what was shown: "9" typed into an age
// field holding "00" is 9, not 90.
TEST(MaskEdit, EnteringSelectsTheWholeTextSoTypingReplacesIt) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* age = new TMaskEdit(&window);
    auto* time = new TMaskEdit(&window);
    auto* after = new QLineEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(age),
                       static_cast<QWidget*>(time), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    age->SetEditMask("99;1;_");
    time->SetEditMask("99:99;1;_");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A click at the edit's right end, where the cursor would otherwise go.
    auto click = [](QLineEdit* edit) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    };
    enum How { Tab, ShiftTab, Click };
    const char* const howNames[] = {"Tab", "Shift+Tab", "click"};
    struct Case {
        How how;
        QLineEdit* from; // holds the focus before
        TMaskEdit* edit;
        const char* shown;
        const char* keys;
        const char* text; // Text afterwards
    };
    const Case cases[] = {
        {Tab, before, age, "00", "9", "9 "},
        {Tab, age, time, "00:00", "7", "7 :  "},
        {ShiftTab, after, time, "12:30", "0815", "08:15"},
        {Click, before, age, "00", "9", "9 "},
        {Click, before, time, "00:00", "1", "1 :  "},
    };
    for (const Case& c : cases) {
        c.edit->SetText(c.shown);
        c.from->setFocus(Qt::OtherFocusReason);
        if (c.how == Click)
            click(c.edit);
        else
            QTest::keyClick(c.from, c.how == Tab ? Qt::Key_Tab : Qt::Key_Backtab);
        const char* how = howNames[c.how];
        ASSERT_TRUE(c.edit->hasFocus()) << how << " into " << c.shown;
        EXPECT_EQ(c.edit->selectedText().toStdString(), c.shown) << how;
        QTest::keyClicks(c.edit, c.keys);
        EXPECT_EQ(c.edit->Text(), c.text) << how << ": " << c.keys << " over " << c.shown;
    }

    // A click into the edit that has the focus already places the cursor,
    // so a single place can be mended.
    time->SetText("12:30");
    click(time);
    QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(4, time->height() / 2));
    EXPECT_FALSE(time->hasSelectedText());
    QTest::keyClick(time, '0');
    EXPECT_EQ(time->Text(), "02:30");
    // Typing over part of the text blanks just the selected places.
    time->setSelection(1, 3);
    QTest::keyClick(time, '5');
    EXPECT_EQ(time->Text(), "05: 0");
}

} // namespace
