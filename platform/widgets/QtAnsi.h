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
// A path in the file system's bytes (SystemPath) as Qt names that file.
QString SystemPathToQString(const std::string& systemPath);
