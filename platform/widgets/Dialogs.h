#pragma once
// Message boxes with German buttons and the open and save dialogs. Both
// go through a handler that tests replace, so that no test waits for a
// user.

#include <QString>
#include <optional>

#include "Ansi.h"
#include "Form.h"

class QWidget;

// The caption of the program's own messages and of its task-bar button.
inline const QString kApplicationTitle = QStringLiteral("Kavalkado");

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Question, Information, Warning, Error };

struct MessageBoxRequest {
    QString text;
    QString caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    // mrOk, mrCancel, mrYes or mrNo.
    virtual TModalResult Show(const MessageBoxRequest& request) = 0;
};

// Makes handler answer every message box from now on and returns the one
// before; nullptr brings back the real boxes.
MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler);

// Shows a modal message box ("OK", "Abbrechen", "Ja", "Nein") over the
// active window. Closing the box counts as its last button.
TModalResult MessageBox(const QString& text, const QString& caption,
                        MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);
// A plain message with an OK button and the program's title as caption.
void ShowMessage(const QString& text);

// A file name chosen or typed by the user, as the program holds file names.
// A name with a character Windows-1252 cannot hold is refused: the user is
// told which name, and nothing is returned, so no file is ever written or
// looked for under a name with "?" in its place.
std::optional<AnsiString> AcceptedFileName(const QString& name);

// Options of the file dialogs.
enum TOpenOption : unsigned {
    ofOverwritePrompt = 1u << 0, // asks before a chosen file is replaced
    ofHideReadOnly = 1u << 1,
    ofPathMustExist = 1u << 2,
    ofFileMustExist = 1u << 3,
    ofEnableSizing = 1u << 4,
};
using TOpenOptions = unsigned;

struct FileDialogRequest {
    bool save = false;
    QString title;
    // The class library's form: pairs of a description and its patterns,
    // all separated by "|", several patterns joined by ";"
    // ("Web Pages|*.html;*.htm").
    QString filter;
    QString defaultExt;
    QString fileName;
    TOpenOptions options = 0;
};

class FileDialogHandler {
public:
    virtual ~FileDialogHandler() = default;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> Run(const FileDialogRequest& request) = 0;
};

FileDialogHandler* SetFileDialogHandler(FileDialogHandler* handler);

// "Web Pages|*.html;*.htm" as Qt writes filters: "Web Pages (*.html *.htm)".
QString ToQtFileFilter(const QString& filter);
// name with "." + defaultExt added when its last component has no
// extension; as it is otherwise or when defaultExt is empty.
QString WithDefaultExtension(const QString& name, const QString& defaultExt);

// The open dialog; Execute shows it and on OK leaves the chosen path in
// FileName.
class TOpenDialog {
public:
    TOpenDialog() = default;
    virtual ~TOpenDialog() = default;

    QString Title;
    QString Filter;
    QString DefaultExt;
    QString FileName;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;

    // True when the user chose a file. A name typed without extension gets
    // DefaultExt.
    bool Execute();

protected:
    explicit TOpenDialog(bool save) : save_(save) {}

private:
    bool save_ = false;
};

class TSaveDialog : public TOpenDialog {
public:
    TSaveDialog() : TOpenDialog(true) {}
};
