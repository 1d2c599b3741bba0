#pragma once
// Hands a message to the desktop's mail program, which opens it for the
// user to review and send: xdg-email, started with an argument list and
// never through a shell. The window goes on at once; what the program
// reports when it ends is told then. Tests put in a mail program of their
// own, or a recording xdg-email hook on PATH.

#include <QString>
#include <QStringList>

struct MailToSend {
    QString subject;
    QStringList bodyLines;
    QStringList bcc;         // bare addresses
    QStringList attachments; // paths of existing files
    QStringList to;          // bare addresses
};

// The message as one mailto address, built as xdg-email builds it from its
// options: the first TO address before "?", then subject, body (the lines
// joined by a line break, none at the end), bcc per address, attach per file (made
// absolute), to per further address. An empty subject or body is left out.
QString MailtoAddress(const MailToSend& mail);

// What xdg-email is started with: the mailto address alone, so that no text
// of the message passes through xdg-email's shell encoding.
QStringList XdgEmailArguments(const MailToSend& mail);

class MailProgram {
public:
    virtual ~MailProgram() = default;
    virtual int Send(const MailToSend& mail) = 0;
};

// Makes program take every message from now on and returns the one before;
// nullptr brings back xdg-email.
MailProgram* SetMailProgram(MailProgram* program);

// 0 once the mail program has started; the call never waits for it, and it
// keeps running when Kavalkado ends. When it ends with code 3 (xdg-email's
// "no mail program") the user is told "Es ist kein E-Mail-Programm
// eingerichtet.", as when it cannot be started at all (then 3 is returned);
// any other code gives "Beim verschicken des Emails ist ein Fehler
// aufgetreten. Code " + the code.
int SendWithMailProgram(const MailToSend& mail);

// Mail programs started and not yet ended.
int RunningMailPrograms();
