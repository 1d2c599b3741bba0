#pragma once
// The one place where Windows-1252 text meets Qt's strings.

#include <QString>
#include <optional>
#include <string>

#include "Ansi.h"

QString ToQString(const AnsiString& ansi);
// Characters Windows-1252 cannot hold become "?".
AnsiString FromQString(const QString& text);
// True when FromQString keeps every character of text as it is.
bool IsAnsiText(const QString& text);

// A file name typed or chosen in a dialog, as the program holds file names;
// nothing when a character of it has no Windows-1252 byte (HeldPath of the
// name in the file system's bytes).
std::optional<AnsiString> HeldFileName(const QString& name);
// A path in the file system's bytes as the window holds it. A name in
// UTF-8 becomes what Qt makes of it, so Qt names the same file. A byte that
// is no part of UTF-8 (a folder named in another encoding, as $HOME or
// $XDG_DATA_HOME may be) is kept as the lone surrogate U+DC00 + byte:
// QStringToSystemPath gives back exactly the bytes it came from.
QString SystemPathToQString(const std::string& systemPath);
// The bytes the file system takes for a path held as text: what
// QFile::encodeName makes of it, but a byte kept by SystemPathToQString is
// that byte again.
std::string QStringToSystemPath(const QString& path);
// A path held as text, as it is shown to the user: a kept byte is shown as
// U+FFFD, the sign for a character that cannot be shown.
QString ShownPath(const QString& path);
