/*
 * Keeps text outside Windows-1252 out of line edits and memos. A validator that answers only
 * Acceptable or Invalid makes a line edit refuse the whole edit. TMemo checks each key,
 * input-method commit and paste before its base class sees it, and each refusal beeps.
 */
#include "AnsiInput.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

#include "QtAnsi.h"
#include "Sound.h"

QValidator::State AnsiTextValidator::validate(QString& input, int& /*pos*/) const {
    return IsAnsiText(input) ? Acceptable : Invalid;
}

void RestrictToAnsi(QLineEdit* edit) {
    edit->setValidator(new AnsiTextValidator(edit));
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { MessageBeep(); });
}

void RestrictLineEditsToAnsi(QWidget* root) {
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        if (edit->inputMask().isEmpty() && !edit->validator())
            RestrictToAnsi(edit);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    if (!IsAnsiText(event->text())) {
        MessageBeep();
        // Accepted so that the refused key goes no further up to the parent widgets.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent* event) {
    if (!IsAnsiText(event->commitString())) {
        MessageBeep();
        // What is still being composed stays on show; only the letter
        // that would be stored is refused.
        QInputMethodEvent composing(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&composing);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    // Only the text part is checked; a null source, or one without text, goes on to the base
    // class.
    if (source && source->hasText() && !IsAnsiText(source->text())) {
        MessageBeep();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}
