#include "StreamStrings.h"

#include <cstring>
#include <string>

bool WriteStreamString(Stream& s, const AnsiString& text) {
    if (text.size() >= static_cast<size_t>(kMaxStreamStringSize))
        return false;
    const int32_t n = static_cast<int32_t>(text.size()) + 1;
    bool ok = WriteInt32(s, n);
    ok &= s.Write(text.c_str(), n) == n; // c_str() carries the closing NUL
    return ok;
}

bool ReadString(Stream& s, AnsiString& text) {
    text.clear();
    int32_t n = 0;
    if (!ReadInt32(s, n))
        return false;
    // The length is checked against what the stream really holds before
    // anything is allocated for it.
    if (n < 0 || n > kMaxStreamStringSize || n > s.Remaining())
        return false;
    // Taken from where a stream read into memory holds it: no cleared
    // string to copy into first. The text ends at its first NUL.
    if (const auto* held = reinterpret_cast<const char*>(s.ReadInPlace(n))) {
        text.assign(held, strnlen(held, static_cast<size_t>(n)));
        return true;
    }
    std::string bytes(static_cast<size_t>(n), '\0');
    if (s.Read(bytes.data(), n) != n)
        return false;
    const size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    text = std::move(bytes);
    return true;
}

AnsiString ReadStreamString(Stream& s, bool& ok) {
    AnsiString text;
    if (!ReadString(s, text))
        ok = false;
    return text;
}
