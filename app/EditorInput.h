#pragma once
// Reading an editor's fields: an error while a field is read reaches the
// user as "Fehler: " and its message, and nothing is stored then.

#include <QLineEdit>

#include "Dialogs.h"
#include "Exceptions.h"
#include "QtAnsi.h"

template <typename F> auto ReadEditorInputs(F read) {
    try {
        return read();
    } catch (const Exception& e) {
        throw Exception("Fehler: " + e.Message());
    }
}

inline AnsiString TextOf(const QLineEdit* edit) {
    return FromQString(edit->text());
}

// Asks before an edit leaves entered results not entered, as deleting
// asks: "Ja" or "Nein", with the question icon.
inline bool AskBeforeDropping(const AnsiString& question) {
    return MessageBox(ToQString(question), QStringLiteral("Ändern"), MsgButtons::YesNo,
                      MsgIcon::Question) == mrYes;
}
