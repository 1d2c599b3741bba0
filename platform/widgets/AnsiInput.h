#pragma once
// The text fields whose text the program keeps as Windows-1252 (names,
// titles, categories, notes) take only what Windows-1252 holds, as it is
// typed: a letter outside it, such as "ł", would be stored as "?" while the
// field went on showing it. Typed, pasted or dropped text holding such a
// letter is refused whole, with the system's beep, and the field stays as
// it was. Whole, because a pasted "Łódź" that arrived as "ód" would be
// another name that looks like a real one; a refused paste is plainly not
// there.

#include <QPlainTextEdit>
#include <QValidator>

class QLineEdit;
class QWidget;

// Acceptable when every character has a Windows-1252 byte, else Invalid.
class AnsiTextValidator : public QValidator {
    Q_OBJECT
public:
    explicit AnsiTextValidator(QObject* parent = nullptr) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};

// Holds edit to Windows-1252; every refusal beeps.
void RestrictToAnsi(QLineEdit* edit);
// RestrictToAnsi for every line edit below root that takes any text. An
// edit with an input mask or a validator of its own is left to those.
void RestrictLineEditsToAnsi(QWidget* root);

// A memo held to Windows-1252 in the same way.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Pasted and dropped text both come here.
    void insertFromMimeData(const QMimeData* source) override;
};
