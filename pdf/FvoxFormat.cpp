// printf-style formatting without the C library's locale: numbers always
// carry "." and exactly the digits printf gives in the C locale, so a
// German desktop never writes "842,0000" into a content stream.

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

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

// "%.Nf" for the numbers a page is made of, without the general
// conversion: the exact product of the value and 10^N is split into its
// double and the rounding error, so the result is rounded from the exact
// binary value like printf does (ties to even). False when the value is
// too large for this path.
bool fixedDigits(double magnitude, int precision, std::array<char, 512>& digits, size_t& length) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (precision > 9)
        return false;
    const double scale = kPowers[precision];
    const double hi = magnitude * scale;
    if (!(hi < 4503599627370496.0)) // 2^52: below it every step below is exact
        return false;
    const double lo = std::fma(magnitude, scale, -hi);
    const double whole = std::floor(hi);
    const double above = (hi - whole) - 0.5;
    const double side = above != 0 ? above : lo;
    auto n = static_cast<unsigned long long>(whole);
    if (side > 0 || (side == 0 && (n & 1) != 0))
        ++n;
    char reversed[32];
    size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0 || count <= static_cast<size_t>(precision));
    length = 0;
    while (count > static_cast<size_t>(precision))
        digits[length++] = reversed[--count];
    if (precision > 0) {
        digits[length++] = '.';
        while (count > 0)
            digits[length++] = reversed[--count];
    }
    return true;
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
    size_t length = 0;
    if (format != std::chars_format::fixed ||
        !fixedDigits(std::fabs(v), precision, digits, length)) {
        auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(v),
                                       format, precision);
        if (ec != std::errc())
            return false;
        length = static_cast<size_t>(end - digits.data());
    }
    std::string_view body(digits.data(), length);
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

} // namespace

bool fvox_formatTo(std::string& out, std::string_view format, std::span<const FvoxArg> args,
                   bool refuseNonFinite) {
    size_t next = 0;
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        const size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, percent - i));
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
