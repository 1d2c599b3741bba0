#include "MailProgram.h"

#include <QFileInfo>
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

namespace {

// As xdg-email encodes a field: these stay, every other byte of the UTF-8
// text is written as %XX and a line break as CR LF. A backslash is encoded
// too: xdg-email's own encoding passes the text through the shell's echo,
// which in dash turns "\n" into a line break and ends the text at "\c".
void appendEncoded(QByteArray& uri, const QString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '@' || byte == '.' || byte == '-' ||
            byte == '/') {
            uri += c;
        } else if (byte == '\n') {
            uri += "%0D%0A";
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
}

void appendField(QByteArray& uri, const char* name, const QString& value) {
    if (!uri.endsWith('?'))
        uri += '&';
    uri += name;
    uri += '=';
    appendEncoded(uri, value);
}

// Links resolved, as xdg-email resolves an attached file's path.
QString attachedPath(const QString& path) {
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

} // namespace

QString MailtoAddress(const MailToSend& mail) {
    QByteArray uri("mailto:");
    if (!mail.to.isEmpty())
        appendEncoded(uri, mail.to.first());
    uri += '?';
    if (!mail.subject.isEmpty())
        appendField(uri, "subject", mail.subject);
    QString body = mail.bodyLines.join(QLatin1Char('\n'));
    while (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    if (!body.isEmpty())
        appendField(uri, "body", body);
    for (const QString& address : mail.bcc)
        appendField(uri, "bcc", address);
    for (const QString& path : mail.attachments)
        appendField(uri, "attach", attachedPath(path));
    for (qsizetype i = 1; i < mail.to.size(); ++i)
        appendField(uri, "to", mail.to[i]);
    if (uri.endsWith('?'))
        uri.chop(1);
    return QString::fromLatin1(uri);
}

QStringList XdgEmailArguments(const MailToSend& mail) {
    return {MailtoAddress(mail)};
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
