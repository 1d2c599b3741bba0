/*
 * Converts text between Windows-1252 bytes and UTF-8, and supplies the 1-based string helpers and
 * the case mapping built on that encoding. A 32-entry table covers bytes 0x80..0x9F, and every
 * other byte is its own code point; AnsiCharToUnicode and UnicodeToAnsiChar are the two directions
 * of that mapping. AnsiToUtf8 maps each byte and encodes it with appendUtf8, while Utf8ToAnsi
 * decodes and validates UTF-8 and maps each code point back, writing '?' for anything it cannot
 * hold. HeldPath relies on these two being exact inverses for names that contain no replaced
 * character.
 */
#include "Ansi.h"

namespace {

// Windows-1252 0x80..0x9F. Zero marks the five undefined bytes, which map to
// the C1 code point of the same value.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Picks 1 to 4 bytes by the code point's range; for 0xE9 (below 0x800) it appends 0xC0|3 = 0xC3
// and then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The 0xE0..0xFE block shifts down by 32 like ASCII; 0xF7 is left out because lowerOf leaves out
// its partner 0xD7, so each function undoes the other.
unsigned char upperOf(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    switch (c) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    default:
        return c;
    }
}

unsigned char lowerOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

// A zero table entry falls through to the byte value itself, so all 256 bytes get a distinct code
// point.
char32_t AnsiCharToUnicode(unsigned char c) {
    if (c >= 0x80 && c < 0xA0 && kHighTable[c - 0x80] != 0)
        return kHighTable[c - 0x80];
    return c;
}

// Code points below 0x80 and from 0xA0 to 0xFF are single bytes; anything else needs a linear
// search of the 32 entries, where a zero entry matches the code point 0x80 + i so that undefined
// bytes round trip.
unsigned char UnicodeToAnsiChar(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    for (int i = 0; i < 32; ++i) {
        char16_t mapped = kHighTable[i];
        if ((mapped != 0 && mapped == cp) || (mapped == 0 && cp == char32_t(0x80 + i)))
            return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

bool HasAnsiChar(char32_t cp) {
    // '?' is tested first because its own byte is the same value UnicodeToAnsiChar returns for
    // failure.
    return cp == U'?' || UnicodeToAnsiChar(cp) != '?';
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    // A quarter extra is only a guess at how many bytes grow to two or three; the string still
    // grows past it if needed.
    out.reserve(ansi.size() + ansi.size() / 4);
    for (unsigned char c : ansi)
        appendUtf8(out, AnsiCharToUnicode(c));
    return out;
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
    AnsiString out;
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte sets how many continuation bytes follow, its own payload bits, and the
        // smallest value that form may encode, which rejects overlong forms; for example, C0 80
        // decodes to 0, which is below 0x80, so it gives '?'.
        int extra;
        char32_t cp;
        char32_t minimum;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            minimum = 0x10000;
        } else {
            out += '?';
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool valid = true;
        // Each continuation byte adds 6 bits; the loop stops early at the end of input or at a
        // byte that is not 10xxxxxx.
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        }
        // Overlong values, values above 0x10FFFF and surrogates are all rejected as one character.
        if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += '?';
            // For E2 82 'A', the third byte fails, so one '?' is written, i moves onto 82, the
            // loop below skips it, and 'A' is read next.
            i = valid ? j : i + 1;
            // Skip the continuation bytes of a broken sequence as one character.
            while (!valid && i < n && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
                ++i;
            continue;
        }
        // A well-formed code point that Windows-1252 lacks still becomes '?' here.
        out += static_cast<char>(UnicodeToAnsiChar(cp));
        i = j;
    }
    return out;
}

std::string SystemPath(const AnsiString& path) {
    return AnsiToUtf8(path);
}

std::optional<AnsiString> HeldPath(std::string_view systemPath) {
    // Every byte of Windows-1252 has its own character, so a name survives
    // the way back exactly when nothing in it was replaced.
    AnsiString held = Utf8ToAnsi(systemPath);
    if (AnsiToUtf8(held) != systemPath)
        return std::nullopt;
    return held;
}

int AnsiPos(std::string_view sub, std::string_view s) {
    // Without this check, find would report an empty sub at offset 0, which gives position 1.
    if (sub.empty())
        return 0;
    size_t p = s.find(sub);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// The 64-bit arithmetic keeps index + count from overflowing. An index below 1 still uses up
// count: for "Hello", index 0 with count 3 gives first 1 and last 2, so the result is "He".
AnsiString SubString(const AnsiString& s, int index, int count) {
    if (count <= 0)
        return {};
    long long first = index < 1 ? 1 : index;
    long long last = static_cast<long long>(index) + count - 1; // inclusive
    if (last > static_cast<long long>(s.size()))
        last = static_cast<long long>(s.size());
    if (first > last)
        return {};
    return s.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

AnsiString Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    // Bytes are compared unsigned, so Windows-1252 letters at 0x80 and above are never trimmed.
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return AnsiString(s.substr(b, e - b));
}

AnsiString AnsiUpperCase(std::string_view s) {
    // Each character is one byte, so the result is always the same length as the input.
    AnsiString out(s);
    for (char& c : out)
        c = static_cast<char>(upperOf(static_cast<unsigned char>(c)));
    return out;
}

AnsiString AnsiLowerCase(std::string_view s) {
    AnsiString out(s);
    for (char& c : out)
        c = static_cast<char>(lowerOf(static_cast<unsigned char>(c)));
    return out;
}
