// Enter, Escape and accelerators on a form, and modal forms.

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Btchkbox.h"
#include "Lbbutton.h"

namespace {

// Chooses which control holds the focus before a key is sent; Widget maps each value to its
// control.
enum class Focus { Edit, Radio, CheckBox, PushButton, OtherButton, Memo };
// Says how the default or cancel button is made unusable in a case: Hidden only hides it, and
// Disabled only disables it.
enum class Usable { Yes, Hidden, Disabled };

// A dialog with a default and a cancel button, another painted button and
// the usual controls that can hold the focus.
struct Dialog {
    // Each control is a child of the form and sits 30 pixels below the previous one, starting at y
    // 30, so none overlaps another. ok is the default button and cancel the cancel button. other
    // carries no modal result and is reached through its W accelerator.
    Dialog() {
        form.resize(400, 300);
        edit = new QLineEdit(&form);
        radio = new QRadioButton("Posten", &form);
        check = new QCheckBox("Details", &form);
        push = new QPushButton("Knopf", &form);
        memo = new QPlainTextEdit(&form);
        other = new TLbButton(&form);
        ok = new TLbButton(&form);
        cancel = new TLbButton(&form);
        other->SetCaption("&Weiter");
        ok->SetKind(bkOK);
        ok->SetDefault(true);
        cancel->SetKind(bkCancel);
        cancel->SetCancel(true);
        int y = 0;
        for (QWidget* w :
             std::initializer_list<QWidget*>{edit, radio, check, push, memo, other, ok, cancel})
            w->move(10, y += 30);
        // Every OnClick appends its sender, so a test sees both which buttons clicked and how
        // often.
        for (TLbButton* b : {ok, cancel, other})
            b->OnClick = [this](QObject* sender) { clicked.push_back(sender); };
        form.show();
        form.activateWindow();
        // EXPECT is used rather than ASSERT because a fatal assertion cannot leave a constructor.
        // The keys in the tests are sent to a form that is already active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QWidget* Widget(Focus f) {
        switch (f) {
        case Focus::Edit:
            return edit;
        case Focus::Radio:
            return radio;
        case Focus::CheckBox:
            return check;
        case Focus::PushButton:
            return push;
        case Focus::OtherButton:
            return other;
        case Focus::Memo:
            return memo;
        }
        // Reached only for a value outside the enum.
        return nullptr;
    }
    Form form;
    QLineEdit* edit;
    QRadioButton* radio;
    QCheckBox* check;
    QPushButton* push;
    QPlainTextEdit* memo;
    TLbButton* other;
    TLbButton* ok;
    TLbButton* cancel;
    // Holds senders in click order; it starts empty only in a newly built Dialog.
    std::vector<QObject*> clicked;
};

TEST(DialogKeys, RouteToTheDefaultAndCancelButtons) {
    enum Target { None, Ok, Cancel, Other };
    struct Case {
        const char* name;
        Focus focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Usable ok, cancel;
        Target clicked;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        {"enter in an edit", Focus::Edit, Qt::Key_Return, none, Usable::Yes, Usable::Yes, Ok},
        {"keypad enter in an edit", Focus::Edit, Qt::Key_Enter, none, Usable::Yes, Usable::Yes, Ok},
        {"escape in an edit", Focus::Edit, Qt::Key_Escape, none, Usable::Yes, Usable::Yes, Cancel},
        {"ctrl escape", Focus::Edit, Qt::Key_Escape, Qt::ControlModifier, Usable::Yes, Usable::Yes,
         None},
        {"shift escape", Focus::Edit, Qt::Key_Escape, Qt::ShiftModifier, Usable::Yes, Usable::Yes,
         None},
        {"enter on a radio button", Focus::Radio, Qt::Key_Return, none, Usable::Yes, Usable::Yes,
         Ok},
        {"enter on a check box", Focus::CheckBox, Qt::Key_Return, none, Usable::Yes, Usable::Yes,
         Ok},
        // A focused button of any kind keeps Enter to itself.
        {"enter on a push button", Focus::PushButton, Qt::Key_Return, none, Usable::Yes,
         Usable::Yes, None},
        {"enter on a painted button", Focus::OtherButton, Qt::Key_Return, none, Usable::Yes,
         Usable::Yes, Other},
        // Escape is not a button's own key: the cancel button takes it.
        {"escape on a painted button", Focus::OtherButton, Qt::Key_Escape, none, Usable::Yes,
         Usable::Yes, Cancel},
        {"escape on a push button", Focus::PushButton, Qt::Key_Escape, none, Usable::Yes,
         Usable::Yes, Cancel},
        {"enter in a memo", Focus::Memo, Qt::Key_Return, none, Usable::Yes, Usable::Yes, None},
        {"enter, default hidden", Focus::Edit, Qt::Key_Return, none, Usable::Hidden, Usable::Yes,
         None},
        {"enter, default disabled", Focus::Edit, Qt::Key_Return, none, Usable::Disabled,
         Usable::Yes, None},
        {"escape, cancel hidden", Focus::Edit, Qt::Key_Escape, none, Usable::Yes, Usable::Hidden,
         None},
        {"escape, cancel disabled", Focus::Edit, Qt::Key_Escape, none, Usable::Yes,
         Usable::Disabled, None},
    };
    // A fresh Dialog for every case, so no click or modal result carries over from the case
    // before.
    for (const Case& c : cases) {
        Dialog d;
        d.ok->setVisible(c.ok != Usable::Hidden);
        d.ok->setEnabled(c.ok != Usable::Disabled);
        d.cancel->setVisible(c.cancel != Usable::Hidden);
        d.cancel->setEnabled(c.cancel != Usable::Disabled);
        QWidget* focus = d.Widget(c.focus);
        focus->setFocus();
        // keyClick sends press and release to the focused control itself. Getting the key to the
        // default or cancel button is left to the form and its controls.
        QTest::keyClick(focus, c.key, c.modifiers);
        // An empty vector means no click at all. Ok, Cancel and Other each expect exactly one
        // click, from that button.
        std::vector<QObject*> expected;
        if (c.clicked == Ok)
            expected = {d.ok};
        else if (c.clicked == Cancel)
            expected = {d.cancel};
        else if (c.clicked == Other)
            expected = {d.other};
        EXPECT_EQ(d.clicked, expected) << c.name;
        // No button is left looking pressed.
        EXPECT_FALSE(d.ok->IsDown() || d.cancel->IsDown() || d.other->IsDown()) << c.name;
        // Only ok and cancel carry modal results. A click on other, like no click at all, leaves
        // mrNone on the form.
        TModalResult result = c.clicked == Ok ? mrOk : (c.clicked == Cancel ? mrCancel : mrNone);
        EXPECT_EQ(d.form.ModalResult(), result) << c.name;
    }
}

TEST(DialogKeys, AcceleratorsClickTheButtonTheyName) {
    Dialog d;
    // Typed into an edit, a letter is text.
    d.edit->setFocus();
    // other's caption "&Weiter" makes W its accelerator.
    QTest::keyClick(d.edit, Qt::Key_W);
    EXPECT_TRUE(d.clicked.empty());
    EXPECT_EQ(d.edit->text(), "w");
    // Where no control takes it, it is an accelerator; with Alt everywhere.
    d.ok->setFocus();
    // The focused default button does not take a plain letter, so W goes on to other.
    QTest::keyClick(d.ok, Qt::Key_W);
    EXPECT_EQ(d.clicked, std::vector<QObject*>{d.other});
    d.edit->setFocus();
    QTest::keyClick(d.edit, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(d.clicked, (std::vector<QObject*>{d.other, d.other}));
    // A disabled button ignores its accelerator: the count stays at the two earlier clicks.
    d.other->setEnabled(false);
    QTest::keyClick(d.ok, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(d.clicked.size(), 2u);
}

// ShowModal runs its own loop. Each zero-delay timer is queued before that call, so it fires
// inside the loop, tied to an object that lives as long as the dialog.
TEST(ModalForm, ReturnsTheModalResultOfTheButtonClicked) {
    Dialog d;
    d.form.hide();
    QTimer::singleShot(0, d.ok, [&] { QTest::mouseClick(d.ok, Qt::LeftButton); });
    EXPECT_EQ(d.form.ShowModal(), mrOk);
    // A modal result set by a clicked button ends the loop and hides the form.
    EXPECT_FALSE(d.form.isVisible());

    QTimer::singleShot(0, d.edit, [&] {
        d.edit->setFocus();
        QTest::keyClick(d.edit, Qt::Key_Escape);
    });
    EXPECT_EQ(d.form.ShowModal(), mrCancel);

    // Closed by the window manager: cancelled.
    QTimer::singleShot(0, &d.form, [&] { d.form.close(); });
    EXPECT_EQ(d.form.ShowModal(), mrCancel);

    // A button without a modal result leaves the form open. Seen in the
    // timer, checked once the form has returned.
    bool openAfterClick = false;
    QTimer::singleShot(0, d.other, [&] {
        QTest::mouseClick(d.other, Qt::LeftButton);
        openAfterClick = d.form.isVisible();
        // Setting a modal result by hand ends the loop just as a button would.
        d.form.SetModalResult(mrRetry);
    });
    EXPECT_EQ(d.form.ShowModal(), mrRetry);
    EXPECT_TRUE(openAfterClick);
}

// FindParentForm looks past the plain panel between button and form; a button with no parent at
// all has no form.
TEST(ModalForm, FindsTheFormAButtonSitsOn) {
    Form form;
    QWidget panel(&form);
    TLbButton button(&panel);
    EXPECT_EQ(Form::FindParentForm(&button), &form);
    TLbButton loose;
    EXPECT_EQ(Form::FindParentForm(&loose), nullptr);
    // A loose button with a modal result clicks without a form to tell.
    loose.SetModalResult(mrOk);
    int clicks = 0;
    loose.OnClick = [&](QObject*) { ++clicks; };
    loose.show();
    // Click presses the button from code; clicks shows that OnClick ran exactly once.
    loose.Click();
    EXPECT_EQ(clicks, 1);
}

} // namespace
