/*
 * All program starts go through StartProgram, which uses the installed ProgramStarter if there is
 * one and otherwise a detached QProcess. URLs and files are both handed to xdg-open as a single
 * argument.
 */
#include "ShellOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

ProgramStarter* starter = nullptr;

const QString kOpener = QStringLiteral("xdg-open");

} // namespace

ProgramStarter* SetProgramStarter(ProgramStarter* replacement) {
    ProgramStarter* previous = starter;
    starter = replacement;
    return previous;
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    if (starter)
        return starter->Start(program, arguments);
    return QProcess::startDetached(program, arguments);
}

bool ShellOpenUrl(const QUrl& url) {
    if (!url.isValid() || url.isRelative())
        return false;
    // FullyEncoded percent-encodes spaces and other special characters, so the address reaches
    // xdg-open as one plain string.
    return StartProgram(kOpener, {url.toString(QUrl::FullyEncoded)});
}

bool ShellOpenFile(const QString& path) {
    if (path.isEmpty())
        return false;
    return StartProgram(kOpener, {QFileInfo(path).absoluteFilePath()});
}
