#pragma once
// Text inside the program is Windows-1252 bytes. These helpers convert at
// the edges (Qt, the file system, mail) and give the 1-based string
// operations the model code is written with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using AnsiString = std::string;

// Windows-1252 to UTF-8. The five bytes Windows-1252 leaves undefined map to
// the C1 control characters of the same value, so every byte survives a
// round trip.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252. A character Windows-1252 cannot hold, and every
// malformed UTF-8 sequence, becomes "?".
AnsiString Utf8ToAnsi(std::string_view utf8);

// A file name held as text, in the bytes the file system takes: UTF-8, as
// QFile::encodeName makes them. Every name the program keeps as text (an
// export chosen in a dialog, the sponsor picture of an event) goes through
// here once, where it is handed to open, stat or a started program, so the
// file written and the file opened are the same.
std::string SystemPath(const AnsiString& path);
// A name the file system gave, as text; nothing when it holds a character
// Windows-1252 cannot, or is no UTF-8 at all. Such a name is refused where
// it comes in: with a "?" in its place it would name another file.
std::optional<AnsiString> HeldPath(std::string_view systemPath);

// Unicode code point of one Windows-1252 byte.
char32_t AnsiCharToUnicode(unsigned char c);
// Windows-1252 byte of a code point, or '?' when there is none.
unsigned char UnicodeToAnsiChar(char32_t cp);
// True when Windows-1252 has a byte for the code point.
bool HasAnsiChar(char32_t cp);

// 1-based position of sub in s; 0 when it does not occur (or sub is empty).
int AnsiPos(std::string_view sub, std::string_view s);

// count characters from the 1-based index; out-of-range parts are clipped.
AnsiString SubString(const AnsiString& s, int index, int count);

// Blanks and control characters (bytes <= 32) removed at both ends.
AnsiString Trim(std::string_view s);

// Case mapping of the Windows-1252 letters, umlauts included.
AnsiString AnsiUpperCase(std::string_view s);
AnsiString AnsiLowerCase(std::string_view s);
