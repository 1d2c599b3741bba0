// printf-style formatting without the C library's locale: numbers always
// carry "." and exactly the digits printf gives in the C locale, so a
// German desktop never writes "842,0000" into a content stream.

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "Fvox.h"

namespace {

struct Spec {
    bool left = false;
    bool zero = false;
    bool plus = false;
    bool space = false;
    size_t width = 0;
    int precision = -1;
    char conversion = 0;
};

// More digits than any double needs; keeps the conversion buffer bounded.
constexpr int kMaxPrecision = 100;

void emit(std::string& out, std::string_view sign, std::string_view body, const Spec& spec,
          bool zeroPadAllowed) {
    const size_t length = sign.size() + body.size();
    const size_t fill = spec.width > length ? spec.width - length : 0;
    if (spec.left) {
        out += sign;
        out += body;
        out.append(fill, ' ');
    } else if (spec.zero && zeroPadAllowed) {
        out += sign;
        out.append(fill, '0');
        out += body;
    } else {
        out.append(fill, ' ');
        out += sign;
        out += body;
    }
}

std::string_view positiveSign(const Spec& spec) {
    return spec.plus ? "+" : spec.space ? " " : "";
}

void formatInteger(std::string& out, const Spec& spec, const FvoxArg& arg) {
    bool negative = false;
    unsigned long long magnitude = 0;
    switch (arg.kind) {
    case FvoxArg::Kind::Signed:
        negative = arg.i < 0;
        magnitude = negative ? 0ull - static_cast<unsigned long long>(arg.i)
                             : static_cast<unsigned long long>(arg.i);
        break;
    case FvoxArg::Kind::Unsigned:
        magnitude = arg.u;
        break;
    case FvoxArg::Kind::Real:
        if (std::isfinite(arg.d) && std::fabs(arg.d) < 9.2e18) {
            const long long v = static_cast<long long>(arg.d);
            negative = v < 0;
            magnitude = negative ? 0ull - static_cast<unsigned long long>(v)
                                 : static_cast<unsigned long long>(v);
        }
        break;
    case FvoxArg::Kind::Text:
        break;
    }
    const char c = spec.conversion;
    const bool isSigned = c == 'd' || c == 'i';
    if (c == 'x' || c == 'X' || c == 'u') {
        // The bit pattern, as printf shows a negative value with %x or %u.
        if (negative)
            magnitude = 0ull - magnitude;
        negative = false;
    }
    std::array<char, 32> digits{};
    const int base = (c == 'x' || c == 'X') ? 16 : 10;
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    (void)ec;
    std::string body(digits.data(), end);
    if (c == 'X')
        for (char& ch : body)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0)
            body.clear();
        else if (body.size() < static_cast<size_t>(spec.precision))
            body.insert(0, static_cast<size_t>(spec.precision) - body.size(), '0');
    }
    std::string_view sign = negative ? "-" : isSigned ? positiveSign(spec) : "";
    emit(out, sign, body, spec, spec.precision < 0);
}

// Two decimal digits per entry, "00" to "99": numbers are written two
// digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

char* pairBefore(char* end, unsigned long long twoDigits) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[static_cast<size_t>(2 * twoDigits)], 2);
    return end;
}

// The decimal digits of n (at least one), written so that they end at end;
// the result is the first digit.
char* digitsBefore(char* end, unsigned long long n) {
    while (n >= 100) {
        end = pairBefore(end, n % 100);
        n /= 100;
    }
    if (n >= 10)
        return pairBefore(end, n);
    *--end = static_cast<char>('0' + n);
    return end;
}

// Room for a number of the plain conversions and its sign: an integer below
// 2^64 has at most 20 digits, a fixed number below 2^52 at most 16 plus the
// point and a leading "0".
constexpr size_t kFixedRoom = 24;

// 10^k for the digit counts of a 64-bit number.
constexpr auto kPowersOfTen = [] {
    std::array<unsigned long long, 20> powers{};
    unsigned long long p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The magnitude times 10^N as the whole number "%.Nf" shows the digits of.
// The exact product is rounded like printf does (to nearest, ties to
// even): the product's double decides, and only when that lies exactly
// halfway does the product's rounding error (by fma) decide. False when
// the value is too large for this path or N is not 0 to 9.
bool scaledDigits(double magnitude, int precision, unsigned long long& n) {
    if (precision < 0 || precision > 9)
        return false;
    const double scale = kPowers[precision];
    const double hi = magnitude * scale;
    if (!(hi < 4503599627370496.0)) // 2^52: below it every step below is exact
        return false;
    n = static_cast<unsigned long long>(hi); // hi >= 0: this is its floor
    double side = (hi - static_cast<double>(n)) - 0.5;
    if (side == 0)
        side = std::fma(magnitude, scale, -hi);
    if (side > 0 || (side == 0 && (n & 1) != 0))
        ++n;
    return true;
}

// The scaled digits n with N of them after the point, written so that they
// end at end; the result is the first character.
char* scaledBefore(char* end, unsigned long long n, int precision) {
    int fractionDigits = precision;
    for (; fractionDigits >= 2; fractionDigits -= 2) {
        end = pairBefore(end, n % 100);
        n /= 100;
    }
    if (fractionDigits == 1) {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (precision > 0)
        *--end = '.';
    return digitsBefore(end, n);
}

// "%.Nf" of a magnitude for the numbers a page is made of, written so that
// it ends at end; the result is its first character. Nothing when the value
// is too large for this path or N is above 9.
char* fixedBefore(char* end, double magnitude, int precision) {
    unsigned long long n = 0;
    return scaledDigits(magnitude, precision, n) ? scaledBefore(end, n, precision) : nullptr;
}

bool formatReal(std::string& out, const Spec& spec, const FvoxArg& arg, bool refuseNonFinite) {
    double v = 0;
    if (arg.kind == FvoxArg::Kind::Real)
        v = arg.d;
    else if (arg.kind == FvoxArg::Kind::Signed)
        v = static_cast<double>(arg.i);
    else if (arg.kind == FvoxArg::Kind::Unsigned)
        v = static_cast<double>(arg.u);
    const bool upper = spec.conversion == 'F' || spec.conversion == 'E' || spec.conversion == 'G';
    const std::string_view sign = std::signbit(v) ? "-" : positiveSign(spec);
    if (!std::isfinite(v)) {
        if (refuseNonFinite)
            return false;
        std::string_view body = std::isnan(v) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        emit(out, sign, body, spec, false);
        return true;
    }
    int precision = spec.precision < 0 ? 6 : std::min(spec.precision, kMaxPrecision);
    std::chars_format format = std::chars_format::fixed;
    switch (spec.conversion) {
    case 'e':
    case 'E':
        format = std::chars_format::scientific;
        break;
    case 'g':
    case 'G':
        format = std::chars_format::general;
        if (precision == 0)
            precision = 1;
        break;
    default:
        break;
    }
    std::array<char, 512> digits;
    std::string_view body;
    char* const digitsEnd = digits.data() + digits.size();
    const char* first = format == std::chars_format::fixed
                            ? fixedBefore(digitsEnd, std::fabs(v), precision)
                            : nullptr;
    if (first) {
        body = std::string_view(first, static_cast<size_t>(digitsEnd - first));
    } else {
        auto [end, ec] = std::to_chars(digits.data(), digitsEnd, std::fabs(v), format, precision);
        if (ec != std::errc())
            return false;
        body = std::string_view(digits.data(), static_cast<size_t>(end - digits.data()));
    }
    if (upper) {
        std::string upperBody(body);
        for (char& ch : upperBody)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        emit(out, sign, upperBody, spec, true);
    } else {
        emit(out, sign, body, spec, true);
    }
    return true;
}

void formatText(std::string& out, const Spec& spec, const FvoxArg& arg) {
    std::string_view text = arg.kind == FvoxArg::Kind::Text ? arg.s : std::string_view();
    if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
        text = text.substr(0, static_cast<size_t>(spec.precision));
    emit(out, "", text, spec, false);
}

void formatChar(std::string& out, const Spec& spec, const FvoxArg& arg) {
    char c = 0;
    if (arg.kind == FvoxArg::Kind::Signed)
        c = static_cast<char>(arg.i);
    else if (arg.kind == FvoxArg::Kind::Unsigned)
        c = static_cast<char>(arg.u);
    emit(out, "", std::string_view(&c, 1), spec, false);
}

// The conversions most lines are made of, without width or sign flags:
// written straight into out. False leaves the conversion to the general
// path (and writes nothing).
bool appendPlain(std::string& out, const Spec& spec, const FvoxArg& arg) {
    if (spec.width != 0 || spec.plus || spec.space)
        return false;
    char buffer[kFixedRoom];
    char* const end = buffer + sizeof buffer;
    char* first = nullptr;
    switch (spec.conversion) {
    case 'f':
        if (arg.kind != FvoxArg::Kind::Real || !std::isfinite(arg.d))
            return false;
        first = fixedBefore(end, std::fabs(arg.d), spec.precision < 0 ? 6 : spec.precision);
        if (first && std::signbit(arg.d))
            *--first = '-';
        break;
    case 'd':
    case 'i':
        if (spec.precision >= 0)
            return false;
        if (arg.kind == FvoxArg::Kind::Signed) {
            const bool negative = arg.i < 0;
            const auto magnitude = static_cast<unsigned long long>(arg.i);
            first = digitsBefore(end, negative ? 0ull - magnitude : magnitude);
            if (negative)
                *--first = '-';
        } else if (arg.kind == FvoxArg::Kind::Unsigned) {
            first = digitsBefore(end, arg.u);
        }
        break;
    case 's':
        if (spec.precision >= 0 || arg.kind != FvoxArg::Kind::Text)
            return false;
        out.append(arg.s);
        return true;
    default:
        break;
    }
    if (!first)
        return false;
    out.append(first, static_cast<size_t>(end - first));
    return true;
}

} // namespace

char* fvox_putFixed(char* to, double value, int precision) {
    unsigned long long n = 0;
    if (!std::isfinite(value) || !scaledDigits(std::fabs(value), precision, n))
        return nullptr;
    // The length first, so that the digits go straight to their place: at
    // least one digit before the point.
    size_t digits = static_cast<size_t>(precision) + 1;
    while (digits < 20 && n >= kPowersOfTen[digits])
        ++digits;
    char* const end = to + (std::signbit(value) ? 1 : 0) + digits + (precision > 0 ? 1 : 0);
    char* first = scaledBefore(end, n, precision);
    if (std::signbit(value))
        *--first = '-';
    return end;
}

bool fvox_formatTo(std::string& out, std::string_view format, std::span<const FvoxArg> args,
                   bool refuseNonFinite) {
    size_t next = 0;
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        // The text up to the next conversion; the pieces are short, so a
        // plain scan beats a library search.
        size_t percent = i;
        while (percent < n && format[percent] != '%')
            ++percent;
        out.append(format.data() + i, percent - i);
        if (percent == n)
            break;
        i = percent + 1;
        Spec spec;
        for (; i < n; ++i) {
            const char f = format[i];
            if (f == '-')
                spec.left = true;
            else if (f == '0')
                spec.zero = true;
            else if (f == '+')
                spec.plus = true;
            else if (f == ' ')
                spec.space = true;
            else if (f != '#')
                break;
        }
        while (i < n && format[i] >= '0' && format[i] <= '9')
            spec.width =
                std::min<size_t>(spec.width * 10 + static_cast<size_t>(format[i++] - '0'), 4096);
        if (i < n && format[i] == '.') {
            ++i;
            spec.precision = 0;
            while (i < n && format[i] >= '0' && format[i] <= '9')
                spec.precision = std::min(spec.precision * 10 + (format[i++] - '0'), 4096);
        }
        while (i < n && (format[i] == 'l' || format[i] == 'h' || format[i] == 'z' ||
                         format[i] == 'j' || format[i] == 't' || format[i] == 'L'))
            ++i;
        if (i >= n) {
            out += '%';
            break;
        }
        spec.conversion = format[i++];
        if (spec.conversion == '%') {
            out += '%';
            continue;
        }
        static const FvoxArg kMissing(std::string_view{});
        const FvoxArg& arg = next < args.size() ? args[next] : kMissing;
        ++next;
        if (appendPlain(out, spec, arg))
            continue;
        switch (spec.conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            formatInteger(out, spec, arg);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (!formatReal(out, spec, arg, refuseNonFinite))
                return false;
            break;
        case 's':
            formatText(out, spec, arg);
            break;
        case 'c':
            formatChar(out, spec, arg);
            break;
        default:
            // Not a conversion we know: shown as written.
            out += '%';
            out += spec.conversion;
            --next;
            break;
        }
    }
    return true;
}
