// Plays Kavalkado ending while the mail program is still open: hands one
// mail to xdg-email (whatever PATH finds) and ends at once, application
// and all.
#include <QApplication>

#include "MailProgram.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MailToSend mail;
    mail.subject = QStringLiteral("Startliste");
    mail.bcc = {QStringLiteral("a@example.ch")};
    return SendWithMailProgram(mail);
}
