/*
 * Text helpers: a splitter, a comparer, a saturating digit reader, and a wildcard matcher with
 * plain and case-folded searches built on it. match walks the pattern range [p, end) against
 * NUL-terminated text. It recurses for each start a "*" may take and for a class's tail, which is
 * matched as a partial subpattern; readClass parses a class afresh each time it is reached.
 * FindPattern tries a partial match at each text position in turn.
 */
#include "Utilities.h"

#include <cstring>
#include <vector>

void SplitAtChar(const AnsiString& text, char c, AnsiString& head, AnsiString& rest) {
    // head or rest may be the text itself.
    size_t at = text.find(c);
    // Both parts go into locals before either output is assigned, so an output that is the text
    // itself cannot change it while the other part is still being cut.
    AnsiString first = at == AnsiString::npos ? text : text.substr(0, at);
    AnsiString second = at == AnsiString::npos ? AnsiString() : text.substr(at + 1);
    head = std::move(first);
    rest = std::move(second);
}

bool StrNEqual(const char* a, const char* b, int32_t n) {
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    if (n == 0)
        return std::strcmp(a, b) == 0;
    size_t count = n < 0 ? std::strlen(a) : static_cast<size_t>(n);
    return std::strncmp(a, b, count) == 0;
}

const char* ParseDigits(const char* p, uint32_t& value) {
    uint64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<uint64_t>(*p - '0');
        // Clamping at every digit keeps v below ten times UINT32_MAX plus 9, so the 64-bit sum
        // cannot overflow however long the run.
        if (v > UINT32_MAX)
            v = UINT32_MAX;
        ++p;
    }
    value = static_cast<uint32_t>(v);
    return p;
}

namespace {

constexpr uint32_t kUnbounded = UINT32_MAX;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The pattern being matched is the range [p, end); the byte at end is always
// readable (the closing bracket of a tail or the pattern's terminator).
char at(const char* p, const char* end) {
    return p < end ? *p : '\0';
}

struct CharClass {
    const char* set = nullptr;
    const char* setEnd = nullptr;
    bool negated = false;
    uint32_t min = 1;
    uint32_t max = 1;
    const char* tail = nullptr; // null when the class has none
    const char* tailEnd = nullptr;
    const char* next = nullptr; // the pattern after the closing bracket
};

// Reads a class from just after its "[". False when it is malformed, which
// makes the whole pattern fail.
bool readClass(const char* p, const char* end, CharClass& c) {
    c.negated = at(p, end) == '^';
    if (c.negated)
        ++p;
    c.set = p;
    // The set runs to the first ']' or '|', so neither can be a member of a set.
    while (p < end && *p != ']' && *p != '|')
        ++p;
    if (p == end)
        return false;
    c.setEnd = p;
    if (*p == ']') {
        c.next = p + 1;
        return true;
    }
    ++p;
    // Count forms: "[a-z|-3]" gives 0..3, "[a-z|2]" exactly 2, "[a-z|2-]" 2 and up, "[a-z|2-3]"
    // 2..3.
    if (at(p, end) == '-') {
        if (!isDigit(at(p + 1, end)))
            return false;
        c.min = 0;
        p = ParseDigits(p + 1, c.max);
    } else {
        p = ParseDigits(p, c.min);
        if (at(p, end) == '-') {
            ++p;
            if (isDigit(at(p, end)))
                p = ParseDigits(p, c.max);
            else if (at(p, end) == ']')
                c.max = kUnbounded;
            else
                return false;
        } else {
            c.max = c.min;
        }
    }
    if (at(p, end) == ']') {
        c.next = p + 1;
        return true;
    }
    if (at(p, end) != '|')
        return false;
    c.tail = ++p;
    int depth = 0;
    // The tail ends at the ']' that closes the class: brackets inside it nest and a backslash
    // skips the next byte, so "[a|1|[b]]" keeps "[b]" as its tail.
    for (;; ++p) {
        if (p >= end)
            return false;
        if (*p == '\\') {
            if (p + 1 < end)
                ++p;
        } else if (*p == '[') {
            ++depth;
        } else if (*p == ']') {
            if (depth == 0)
                break;
            --depth;
        }
    }
    c.tailEnd = p;
    c.next = p + 1;
    return true;
}

bool inSet(const char* s, const char* end, char ch) {
    // Bytes compare as signed, so 0x80 and above lie below '0'; a trailing "x-" takes every byte
    // from x up.
    const auto c = static_cast<int8_t>(ch);
    while (s < end) {
        const auto low = static_cast<int8_t>(*s);
        if (s + 1 < end && s[1] == '-') {
            if (s + 2 < end) {
                if (low <= c && c <= static_cast<int8_t>(s[2]))
                    return true;
                s += 3;
            } else {
                if (c >= low)
                    return true;
                s += 2;
            }
        } else {
            if (c == low)
                return true;
            ++s;
        }
    }
    return false;
}

bool accepts(const CharClass& c, char ch) {
    return ch != '\0' && inSet(c.set, c.setEnd, ch) != c.negated;
}

const char* match(const char* t, const char* p, const char* end, bool partial) {
    for (;;) {
        if (p == end)
            return partial || *t == '\0' ? t : nullptr;
        const char pc = *p;
        // Only a star or a class can match nothing, so any other pattern byte fails at the text's
        // end.
        if (*t == '\0' && pc != '*' && pc != '[')
            return nullptr;
        switch (pc) {
        case '*': {
            while (p < end && *p == '*')
                ++p;
            if (p == end)
                return t + std::strlen(t);
            const char next = *p;
            // A literal next byte lets the star jump to that byte's first occurrence before trying
            // each start from there.
            if (next != '?' && next != '[' && next != '\\') {
                t = std::strchr(t, next);
                if (t == nullptr)
                    return nullptr;
            }
            for (; *t != '\0'; ++t)
                if (const char* r = match(t, p, end, partial))
                    return r;
            return nullptr;
        }
        case '?':
            ++t;
            ++p;
            break;
        case '\\': {
            const bool escapes = p + 1 < end;
            // A backslash that ends the pattern matches a backslash in the text.
            if (*t != (escapes ? p[1] : '\\'))
                return nullptr;
            ++t;
            p += escapes ? 2 : 1;
            break;
        }
        case '[': {
            CharClass c;
            if (!readClass(p + 1, end, c))
                return nullptr;
            // The run is greedy and never shortened, so the rest of the
            // pattern only ever gets one chance: after the longest run.
            uint32_t n = 0;
            while (n < c.max && accepts(c, *t)) {
                ++t;
                ++n;
            }
            // The run stopped before its maximum, so the tail and the rest are matched here and
            // the result returned: "[0-9|1-]" on "12x" takes "12" and goes on at "x".
            if (n < c.max) {
                if (n < c.min)
                    return nullptr;
                const char* from = t;
                if (n > 0 && c.tail != nullptr) {
                    from = match(t, c.tail, c.tailEnd, true);
                    if (from == nullptr)
                        return nullptr;
                }
                return match(from, c.next, end, partial);
            }
            // A run that reached its maximum, as "[0-9|2]" on "123" stopping after "12", continues
            // in this loop at the pattern after the class.
            if (n > 0 && c.tail != nullptr) {
                t = match(t, c.tail, c.tailEnd, true);
                if (t == nullptr)
                    return nullptr;
            }
            p = c.next;
            break;
        }
        default:
            if (*t != pc)
                return nullptr;
            ++t;
            ++p;
        }
    }
}

} // namespace

const char* WildcardMatch(const char* text, const char* pattern, bool partial) {
    return match(text, pattern, pattern + std::strlen(pattern), partial);
}

void UpperCaseInPlace(char* s) {
    for (; *s != '\0'; ++s) {
        // The range also covers '`' and '{' through DEL, so '{' becomes '['.
        const auto c = static_cast<unsigned char>(*s);
        if (c >= 0x60 && c <= 0x7F)
            *s = static_cast<char>(c - 0x20);
    }
}

int32_t FindPattern(const char* text, const char* pattern, int32_t& length) {
    for (const char* start = text; *start != '\0'; ++start) {
        // The first start that matches wins, so FindPattern("xab", "ab", n) gives 2 with n 2; the
        // loop never tries the empty end of the text.
        if (const char* end = WildcardMatch(start, pattern, true)) {
            length = static_cast<int32_t>(end - start);
            return static_cast<int32_t>(start - text) + 1;
        }
    }
    length = 0;
    return 0;
}

int32_t FindNoCase(const char* text, const char* pattern, int32_t& length) {
    std::vector<char> upper(text, text + std::strlen(text) + 1);
    UpperCaseInPlace(upper.data());
    return FindPattern(upper.data(), pattern, length);
}
