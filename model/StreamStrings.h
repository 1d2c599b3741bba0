#pragma once
// The string encoding of every record and of the event file: an int32 n
// (the byte length + 1), then n bytes holding the text and a closing NUL.

#include <cstdint>

#include "Ansi.h"
#include "Streams.h"

// Largest n a string may have in a file. A reader never takes more than
// this, so a damaged length cannot make it allocate without bound; the
// writer refuses a text that could not be read back.
inline constexpr int32_t kMaxStreamStringSize = 1 << 20;

// Writes n and the n bytes. False when a write failed or the text is too
// long to be read back (nothing is written then).
bool WriteStreamString(Stream& s, const AnsiString& text);

// Reads n and the n bytes and gives the text up to the first NUL (all n
// bytes when there is none). A length below 0, above
// kMaxStreamStringSize or beyond the end of the stream is a failed read;
// the text is empty then. Returns whether both reads succeeded.
bool ReadString(Stream& s, AnsiString& text);

// The same reading; clears ok on failure and leaves it alone otherwise.
AnsiString ReadStreamString(Stream& s, bool& ok);
