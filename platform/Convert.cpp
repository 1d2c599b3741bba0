#include "Convert.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return false;
    uint64_t magnitude = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, magnitude, base);
    if (ec != std::errc() || end != last)
        return false;
    if (base == 16) {
        // Hex spells the bit pattern: "$FFFFFFFF" is -1. A minus negates
        // that pattern in 32 bits, so "-$80000000" stays the smallest int
        // instead of overflowing.
        if (magnitude > 0xFFFFFFFFull)
            return false;
        const auto bits = static_cast<uint32_t>(magnitude);
        value = static_cast<int32_t>(negative ? 0u - bits : bits);
        return true;
    }
    if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull)
        return false;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                     : static_cast<int32_t>(magnitude);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

int32_t StrToIntDef(std::string_view text, int32_t fallback) {
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

bool TryStrToFloat(std::string_view text, double& value) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    std::string_view s = text.substr(b, e - b);
    // Check the shape ourselves: from_chars would also take "inf" and "nan".
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    size_t bodyStart = i;
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        int expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;
    std::string body(s.substr(bodyStart));
    if (body[0] == '.')
        body.insert(body.begin(), '0');
    double parsed = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), parsed);
    if (end != body.data() + body.size())
        return false;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when out of range; ask the C
        // locale's strtod which way it went. Underflow reads as zero,
        // overflow is not a number we can hold.
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        double probe = strtod_l(body.c_str(), nullptr, cLocale);
        if (std::isinf(probe))
            return false;
        parsed = 0.0;
    } else if (ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

double StrToFloat(std::string_view text) {
    double value = 0;
    if (!TryStrToFloat(text, value))
        throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}

AnsiString IntToStr(int64_t value) {
    return std::to_string(value);
}

namespace {

// The digits of a number in fixed notation from its first non-zero one on
// (trailing zeros of a whole number count too).
int significantDigits(const char* first, const char* end) {
    int count = 0;
    for (const char* p = first; p != end; ++p)
        if (*p >= '0' && *p <= '9' && (count > 0 || *p != '0'))
            ++count;
    return count;
}

} // namespace

AnsiString FloatToStr(double value) {
    char buf[kFloatTextMax];
    return AnsiString(buf, WriteFloatText(buf, value));
}

char* WriteFloatText(char* out, double value) {
    auto put = [out](std::string_view text) {
        text.copy(out, text.size());
        return out + text.size();
    };
    if (std::isnan(value))
        return put("NAN");
    if (std::isinf(value))
        return put(value < 0 ? "-INF" : "INF");
    // Most values shown (points, factors) have a few digits. Their shortest
    // form, quick to make, is then exactly what 15 significant digits give:
    // rounding to 15 digits cannot move a value off a shorter decimal that
    // stands for it. Fixed notation is what %g shows from 1e-4 to 1e15.
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15)) {
        auto [end, ec] = std::to_chars(out, out + kFloatTextMax, value, std::chars_format::fixed);
        if (ec == std::errc() && significantDigits(out, end) <= 15)
            return end;
    }
    // At most "-1.23456789012345e-308": 22 bytes.
    return std::to_chars(out, out + kFloatTextMax, value, std::chars_format::general, 15).ptr;
}

namespace {

struct Picture {
    AnsiString prefix, suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool thousands = false;
};

Picture parsePicture(std::string_view pattern) {
    // Only the first section counts; the others (negative, zero) are not used.
    size_t semi = pattern.find(';');
    if (semi != std::string_view::npos)
        pattern = pattern.substr(0, semi);
    Picture p;
    size_t first = pattern.find_first_of("0#.,");
    size_t last = pattern.find_last_of("0#.,");
    if (first == std::string_view::npos) {
        p.prefix = AnsiString(pattern);
        return p;
    }
    p.prefix = AnsiString(pattern.substr(0, first));
    p.suffix = AnsiString(pattern.substr(last + 1));
    bool afterPoint = false;
    for (size_t i = first; i <= last; ++i) {
        char c = pattern[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            if (!afterPoint)
                p.thousands = true;
        } else if (c == '0') {
            if (afterPoint) {
                ++p.maxDec;
                p.minDec = p.maxDec;
            } else {
                ++p.minInt;
            }
        } else if (c == '#') {
            if (afterPoint)
                ++p.maxDec;
        }
    }
    return p;
}

// Decimal digits of |value| rounded half away from zero to `decimals`
// places, taken from its 15-significant-digit form so that 0.15 rounds to
// 0.2 as a user expects. Returns integer and fraction digit strings.
void roundDecimal(double value, int decimals, std::string& intPart, std::string& fracPart) {
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    (void)ec;
    std::string s(buf, end);
    size_t ePos = s.find('e');
    int exponent = std::stoi(s.substr(ePos + 1));
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (s[i] != '.')
            digits += s[i];
    // value = 0.digits * 10^(exponent + 1)
    int pointPos = exponent + 1; // digits before the decimal point
    if (pointPos < 0) {
        digits.insert(0, static_cast<size_t>(-pointPos), '0');
        pointPos = 0;
    }
    if (static_cast<int>(digits.size()) < pointPos + decimals + 1)
        digits.append(static_cast<size_t>(pointPos + decimals + 1) - digits.size(), '0');
    std::string kept = digits.substr(0, static_cast<size_t>(pointPos + decimals));
    bool roundUp = digits[static_cast<size_t>(pointPos + decimals)] >= '5';
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++pointPos;
        }
    }
    intPart = kept.substr(0, static_cast<size_t>(pointPos));
    fracPart = kept.substr(static_cast<size_t>(pointPos));
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

} // namespace

AnsiString FormatFloat(std::string_view pattern, double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    Picture p = parsePicture(pattern);
    std::string intPart, fracPart;
    roundDecimal(value, p.maxDec, intPart, fracPart);
    // Optional ("#") decimals drop their trailing zeros.
    while (static_cast<int>(fracPart.size()) > p.minDec && !fracPart.empty() &&
           fracPart.back() == '0')
        fracPart.pop_back();
    if (static_cast<int>(intPart.size()) < p.minInt)
        intPart.insert(0, static_cast<size_t>(p.minInt) - intPart.size(), '0');
    bool isZero = intPart.find_first_not_of('0') == std::string::npos &&
                  fracPart.find_first_not_of('0') == std::string::npos;
    if (p.thousands && intPart.size() > 3) {
        std::string grouped;
        int n = static_cast<int>(intPart.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += ',';
            grouped += intPart[static_cast<size_t>(i)];
        }
        intPart = grouped;
    }
    AnsiString out = p.prefix;
    if (value < 0 && !isZero)
        out += '-';
    out += intPart;
    if (!fracPart.empty()) {
        out += '.';
        out += fracPart;
    }
    out += p.suffix;
    return out;
}
