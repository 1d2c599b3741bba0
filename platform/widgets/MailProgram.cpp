#include "MailProgram.h"

#include <QProcess>
#include <set>

#include "Dialogs.h"

namespace {

MailProgram* replacement = nullptr;

// Held through a pointer that is never freed: a QProcess ends its program
// when it is destroyed, and a mail program the user is still writing in
// must outlive Kavalkado.
std::set<QProcess*>& running() {
    static auto* processes = new std::set<QProcess*>;
    return *processes;
}

const QString kNoMailProgram = QStringLiteral("Es ist kein E-Mail-Programm eingerichtet.");
constexpr int kXdgNoMethod = 3;

void tellExit(int code) {
    if (code == kXdgNoMethod)
        ShowMessage(kNoMailProgram);
    else if (code != 0)
        ShowMessage(
            QStringLiteral("Beim verschicken des Emails ist ein Fehler aufgetreten. Code %1")
                .arg(code));
}

} // namespace

QStringList XdgEmailArguments(const MailToSend& mail) {
    QStringList arguments{QStringLiteral("--utf8")};
    if (!mail.subject.isEmpty())
        arguments << QStringLiteral("--subject") << mail.subject;
    const QString body = mail.bodyLines.join(QLatin1Char('\n'));
    if (!body.isEmpty())
        arguments << QStringLiteral("--body") << body;
    for (const QString& address : mail.bcc)
        arguments << QStringLiteral("--bcc") << address;
    for (const QString& path : mail.attachments)
        arguments << QStringLiteral("--attach") << path;
    arguments << mail.to;
    return arguments;
}

MailProgram* SetMailProgram(MailProgram* program) {
    MailProgram* previous = replacement;
    replacement = program;
    return previous;
}

int SendWithMailProgram(const MailToSend& mail) {
    if (replacement)
        return replacement->Send(mail);
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-email"));
    process->setArguments(XdgEmailArguments(mail));
    // No pipes: nothing here reads them, and a program writing into a pipe
    // whose reader has ended would die of it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(-1)) {
        delete process;
        ShowMessage(kNoMailProgram);
        return kXdgNoMethod;
    }
    running().insert(process);
    QObject::connect(process, &QProcess::finished, process,
                     [process](int exitCode, QProcess::ExitStatus status) {
                         running().erase(process);
                         process->deleteLater();
                         tellExit(status == QProcess::NormalExit ? exitCode : -1);
                     });
    return 0;
}

int RunningMailPrograms() {
    return static_cast<int>(running().size());
}
