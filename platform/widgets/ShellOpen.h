#pragma once
// Hands a web address or a file to the desktop, which opens it with the
// user's program for it (browser, PDF viewer, spreadsheet). xdg-open is
// started with an argument list, never through a shell, so no name can
// become a command. Tests put in a starter of their own and record the
// call; no real program starts then.

#include <QString>
#include <QStringList>

class QUrl;

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts program with arguments and does not wait for it; false when
    // it could not be started.
    virtual bool Start(const QString& program, const QStringList& arguments) = 0;
};

// Makes starter start every program from now on and returns the one
// before; nullptr brings back the real start.
ProgramStarter* SetProgramStarter(ProgramStarter* starter);

bool StartProgram(const QString& program, const QStringList& arguments);

// False when url is not an absolute address or xdg-open could not be
// started. Whether the desktop then finds a program is not known here.
bool ShellOpenUrl(const QUrl& url);
// path is made absolute first, so that no name is taken for an option.
bool ShellOpenFile(const QString& path);
