/*
 * A mail dialog whose fields map one-to-one onto MailFields: SetFields fills them and Fields reads
 * them back. OK checks the sender address, sends Fields through SendMail and reports the result
 * code. UseDesktopMailProgram installs a mail client that turns a MailHandOver into a MailToSend
 * for the desktop mail program.
 */
#include "MailForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "Dialogs.h"
#include "Lbbutton.h"
#include "MailProgram.h"
#include "NamedWidget.h"
#include "QtAnsi.h"

TMailForm* MailForm = nullptr;

namespace {

QLabel* Caption(QWidget* parent, const char* name, const char* text, int x, int y) {
    // Every caption gets the same 200x13 box at the position given.
    return Named(new QLabel(QString::fromUtf8(text), parent), name, x, y, 200, 13);
}

QStringList ToQStrings(const std::vector<AnsiString>& texts) {
    QStringList list;
    for (const AnsiString& t : texts)
        list << ToQString(t);
    return list;
}

std::vector<AnsiString> ListEntries(const QListWidget* list) {
    std::vector<AnsiString> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.push_back(FromQString(list->item(i)->text()));
    return entries;
}

// Attachments are named as the program holds names.
QString PathToQString(const AnsiString& path) {
    return SystemPathToQString(SystemPath(path));
}

int SendThroughMailProgram(const MailHandOver& message) {
    // xdg-email has no sender option; the mail program puts in the
    // user's own address.
    MailToSend mail;
    mail.subject = ToQString(message.Subject);
    mail.bodyLines = ToQStrings(message.Lines);
    mail.bcc = ToQStrings(message.Bcc);
    // The mail program gets one list of direct recipients, so the Cc addresses are added after the
    // To ones.
    mail.to = ToQStrings(message.To) + ToQStrings(message.Cc);
    for (const AnsiString& path : message.Attachments)
        mail.attachments << PathToQString(path);
    // The mail program's result becomes the result of the send.
    return SendWithMailProgram(mail);
}

} // namespace

TMailForm::TMailForm(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("MailForm"));
    setWindowTitle(QStringLiteral("Patrouillenritt EMail Sender"));
    resize(650, 502);

    Label1 = Caption(this, "Label1", "Absender Name", 16, 8);
    txtAbsenderName = Named(new QLineEdit(this), "txtAbsenderName", 16, 24, 297, 21);
    Label2 = Caption(this, "Label2", "Absender Email Adresse", 336, 8);
    txtAbsenderEmail = Named(new QLineEdit(this), "txtAbsenderEmail", 336, 24, 297, 21);
    Label3 = Caption(this, "Label3", "Betreff Zeile", 16, 56);
    txtSubject = Named(new QLineEdit(this), "txtSubject", 16, 72, 617, 21);
    Label4 = Caption(this, "Label4", "Mitteilung", 16, 104);
    memoMessage = Named(new QPlainTextEdit(this), "memoMessage", 16, 120, 617, 153);
    Label5 = Caption(this, "Label5", "Empfänger", 16, 284);
    lstRecipients = Named(new QListWidget(this), "lstRecipients", 16, 300, 297, 145);
    Label6 = Caption(this, "Label6", "Anlagen", 336, 284);
    lstAttachments = Named(new QListWidget(this), "lstAttachments", 336, 300, 297, 145);

    btnOK = Named(new TLbButton(this), "btnOK", 432, 460, 97, 25);
    btnOK->SetCaption("Email Senden");
    btnOK->OnClick = Guard([this] { btnOKClick(); });
    btnAbbruch = Named(new TLbButton(this), "btnAbbruch", 536, 460, 97, 25);
    btnAbbruch->SetCaption("Abbruch");
    btnAbbruch->SetDefault(true);
    btnAbbruch->OnClick = Guard([this] { btnAbbruchClick(); });

    // The dialog starts from default-constructed fields.
    SetFields(MailFields());
}

void TMailForm::SetFields(const MailFields& fields) {
    txtAbsenderName->setText(ToQString(fields.AbsenderName));
    txtAbsenderEmail->setText(ToQString(fields.AbsenderEmail));
    txtSubject->setText(ToQString(fields.Subject));
    // Joined with '\n' so that Fields splits them back apart: {"a","b"} becomes "a\nb" and then
    // {"a","b"} again.
    memoMessage->setPlainText(ToQStrings(fields.Lines).join(QLatin1Char('\n')));
    // Lists are cleared first, so calling SetFields again replaces the entries instead of adding
    // to them.
    lstRecipients->clear();
    lstRecipients->addItems(ToQStrings(fields.Recipients));
    lstAttachments->clear();
    for (const AnsiString& path : fields.Attachments)
        lstAttachments->addItem(PathToQString(path));
}

MailFields TMailForm::Fields() const {
    MailFields fields;
    fields.AbsenderName = FromQString(txtAbsenderName->text());
    fields.AbsenderEmail = FromQString(txtAbsenderEmail->text());
    fields.Subject = FromQString(txtSubject->text());
    fields.Lines.clear();
    // A memo's lines: the text split at its line ends, an empty last line
    // kept as the memo shows it.
    for (const QString& line : memoMessage->toPlainText().split(QLatin1Char('\n')))
        fields.Lines.push_back(FromQString(line));
    fields.Recipients = ListEntries(lstRecipients);
    for (int i = 0; i < lstAttachments->count(); ++i)
        fields.Attachments.push_back(FromQString(lstAttachments->item(i)->text()));
    return fields;
}

int TMailForm::SendMail() {
    return ::SendMail(Fields());
}

void TMailForm::btnOKClick() {
    // Only an empty address is refused here; nothing checks its form.
    if (txtAbsenderEmail->text().isEmpty()) {
        ShowMessage(QStringLiteral("Bitte eine gültige Absenderadresse eingeben."));
        return;
    }
    const int result = SendMail();
    if (result == -1)
        return; // told already: no recipient
    // Any other nonzero result is shown with its code, and the dialog stays open so the user can
    // try again.
    if (result != 0) {
        ShowMessage(
            QStringLiteral("Beim verschicken des Emails ist ein Fehler aufgetreten. Code %1")
                .arg(result));
        return;
    }
    ShowMessage(QStringLiteral("Das Email wurde erfolgreich verschickt."));
    // The dialog closes only after a successful send.
    close();
}

void TMailForm::btnAbbruchClick() {
    close();
}

void UseDesktopMailProgram() {
    SetMailClient(SendThroughMailProgram);
}
