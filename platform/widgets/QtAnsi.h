#pragma once
// The one place where Windows-1252 text meets Qt's strings.

#include <QString>

#include "Ansi.h"

QString ToQString(const AnsiString& ansi);
// Characters Windows-1252 cannot hold become "?".
AnsiString FromQString(const QString& text);
