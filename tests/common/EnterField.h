#pragma once
// Puts the focus into an edit as a user does: by Tab from the control
// before it in the focus chain, or by a click into it while it has no
// focus. Then the keys are typed there.

#include <QLineEdit>
#include <QTest>

enum class FocusBy { Tab, Click };

inline const char* FocusByName(FocusBy by) {
    return by == FocusBy::Tab ? "Tab" : "click";
}

// The control the focus leaves when Tab brings it to edit.
inline QWidget* ControlBefore(QWidget* edit) {
    QWidget* w = edit->previousInFocusChain();
    while (w != edit && !((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()))
        w = w->previousInFocusChain();
    return w;
}

// True when the focus arrived in edit.
inline bool EnterField(QLineEdit* edit, FocusBy by) {
    QWidget* before = ControlBefore(edit);
    before->setFocus(Qt::OtherFocusReason);
    if (by == FocusBy::Tab)
        QTest::keyClick(before, Qt::Key_Tab);
    else // at the right end, past the text, where the cursor would go
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
    return edit->hasFocus();
}
