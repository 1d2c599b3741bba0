/*
 * Runs message boxes and file dialogs through two replaceable handler pointers, each starting at a
 * real Qt implementation held at file scope. MessageBox, ShowMessage and TOpenDialog::Execute call
 * whichever handler is set, so a test handler sees every request. The real handlers open modal Qt
 * dialogs owned by Form::DialogOwner. The helpers turn the class library's filter form into Qt's
 * and add a default extension to the chosen name.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "QtAnsi.h"

namespace {

// Boxes and file dialogs belong to a window, so that they are never
// shown behind it, also when the program is not the active one (an
// auto-save's error message).
QWidget* DialogParent() {
    // Returns the innermost visible modal form, else the visible main window, else the active
    // window. That can be nullptr, and the dialog then has no owner.
    return Form::DialogOwner();
}

class RealMessageBoxes : public MessageBoxHandler {
public:
    TModalResult Show(const MessageBoxRequest& request) override {
        QMessageBox box(DialogParent());
        box.setWindowTitle(request.caption);
        box.setText(request.text);
        switch (request.icon) {
        case MsgIcon::None:
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        struct Choice {
            const char* text;
            QMessageBox::ButtonRole role;
            TModalResult result;
        };
        // Each button answers to its underlined letter, with Alt or, as
        // the box takes no text, without; Enter is the first button and
        // Escape the last.
        std::vector<Choice> choices;
        switch (request.buttons) {
        case MsgButtons::Ok:
            choices = {{"&OK", QMessageBox::AcceptRole, mrOk}};
            break;
        case MsgButtons::OkCancel:
            choices = {{"&OK", QMessageBox::AcceptRole, mrOk},
                       {"&Abbrechen", QMessageBox::RejectRole, mrCancel}};
            break;
        case MsgButtons::YesNo:
            choices = {{"&Ja", QMessageBox::YesRole, mrYes}, {"&Nein", QMessageBox::NoRole, mrNo}};
            break;
        case MsgButtons::YesNoCancel:
            choices = {{"&Ja", QMessageBox::YesRole, mrYes},
                       {"&Nein", QMessageBox::NoRole, mrNo},
                       {"&Abbrechen", QMessageBox::RejectRole, mrCancel}};
            break;
        }
        std::vector<QPushButton*> buttons;
        for (const Choice& c : choices)
            buttons.push_back(box.addButton(QString::fromUtf8(c.text), c.role));
        box.setDefaultButton(buttons.front());
        box.setEscapeButton(buttons.back());
        box.exec();
        // The answer is found by which QPushButton was clicked, since buttons and choices share
        // their order; with none clicked, the last choice answers.
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i])
                return choices[i].result;
        return choices.back().result;
    }
};

class RealFileDialogs : public FileDialogHandler {
public:
    std::optional<QString> Run(const FileDialogRequest& request) override {
        QFileDialog dialog(DialogParent(), request.title);
        dialog.setNameFilter(ToQtFileFilter(request.filter));
        dialog.setDefaultSuffix(request.defaultExt);
        if (request.save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            // Only ofOverwritePrompt and ofFileMustExist are read here. Without ofOverwritePrompt
            // the save dialog accepts an existing file without asking. An open dialog accepts a
            // name that does not exist unless ofFileMustExist is set.
            dialog.setOption(QFileDialog::DontConfirmOverwrite,
                             !(request.options & ofOverwritePrompt));
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode((request.options & ofFileMustExist) ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
        }
        dialog.setOption(QFileDialog::ReadOnly, false);
        // A pattern such as "*.pat" is what the filter shows already; a
        // real name preselects that file.
        if (!request.fileName.isEmpty() && !request.fileName.contains('*')) {
            QFileInfo info(request.fileName);
            // A relative name leaves the dialog's directory as Qt chose it and only preselects the
            // last component.
            if (info.isAbsolute())
                dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    }
};

RealMessageBoxes realMessageBoxes;
RealFileDialogs realFileDialogs;
MessageBoxHandler* messageBoxes = &realMessageBoxes;
FileDialogHandler* fileDialogs = &realFileDialogs;

} // namespace

MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler) {
    // Returns nullptr while the real handler is in place, so passing the returned value back
    // restores exactly what was there. For example, setting A gives nullptr, and setting nullptr
    // later brings back the real boxes.
    MessageBoxHandler* before = messageBoxes == &realMessageBoxes ? nullptr : messageBoxes;
    messageBoxes = handler ? handler : &realMessageBoxes;
    return before;
}

TModalResult MessageBox(const QString& text, const QString& caption, MsgButtons buttons,
                        MsgIcon icon) {
    return messageBoxes->Show({text, caption, buttons, icon});
}

void ShowMessage(const QString& text) {
    MessageBox(text, kApplicationTitle, MsgButtons::Ok, MsgIcon::None);
}

std::optional<AnsiString> AcceptedFileName(const QString& name) {
    std::optional<AnsiString> held = HeldFileName(name);
    // The refusal is shown here, so callers only test the optional.
    if (!held)
        ShowMessage(QStringLiteral("Der Dateiname „%1“ enthält Zeichen, die Kavalkado "
                                   "nicht speichern kann. Bitte einen anderen Namen wählen.")
                        .arg(name));
    return held;
}

FileDialogHandler* SetFileDialogHandler(FileDialogHandler* handler) {
    FileDialogHandler* before = fileDialogs == &realFileDialogs ? nullptr : fileDialogs;
    fileDialogs = handler ? handler : &realFileDialogs;
    return before;
}

QString ToQtFileFilter(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList filters;
    // Steps over description-pattern pairs. An unpaired description at the end is dropped and
    // empty patterns are skipped, so "Text|*.txt;|Alle" gives "Text (*.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters.join(";;");
}

QString WithDefaultExtension(const QString& name, const QString& defaultExt) {
    if (defaultExt.isEmpty() || name.isEmpty())
        return name;
    QString last = QFileInfo(name).fileName();
    // A name ending in a separator has an empty last component and stays as it is, and any dot
    // counts as an extension. "C:/Daten/liste" with "pat" gives "C:/Daten/liste.pat", while
    // "liste.txt" stays.
    if (last.isEmpty() || last.contains('.'))
        return name;
    return name + "." + defaultExt;
}

bool TOpenDialog::Execute() {
    // The braces fill FileDialogRequest in its member order: save, title, filter, default
    // extension, file name, options.
    std::optional<QString> chosen =
        fileDialogs->Run({save_, Title, Filter, DefaultExt, FileName, Options});
    // On cancel, FileName keeps the value it had.
    if (!chosen)
        return false;
    FileName = WithDefaultExtension(*chosen, DefaultExt);
    return true;
}
