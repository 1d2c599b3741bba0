#include "Utils.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "Convert.h"
#include "Dstore.h"
#include "Regex.h"

namespace {

const char* const kNumberPattern = "^(-)?(\\d+)(?:(?:\\.|,)(\\d+))?$";
const char* const kTimePattern =
    "^(?:([0-1]?\\d|2[0-3]):)?(?:([0-5]?\\d):)?([0-5]?\\d)(?:(?:\\.|,)(\\d+))?$";

[[noreturn]] void raiseBadInput() {
    throw Exception("falsche Eingabe");
}

// The captured groups of the single match of pattern in text; raises when
// text does not match. The matcher and its compiled pattern are kept for
// the next call.
DataStore* matchGroups(Regex& regex, const char* pattern, const AnsiString& text,
                       DataStore& matches) {
    regex.SetPattern(pattern, 0);
    if (regex.Match(text, true, &matches) == nullptr || matches.ArrayCount() == 0)
        raiseBadInput();
    return matches.Item(1)->Use("REF", dsArray);
}

AnsiString groupText(DataStore* groups, int32_t index) {
    if (index > groups->ArrayCount())
        return AnsiString();
    DataStore* data = groups->Item(index)->Get("DATA");
    return data ? data->StringCell() : AnsiString();
}

AnsiString stripTrailingZeros(AnsiString text) {
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

namespace {

double readZahl(const AnsiString& text) {
    static Regex regex;
    DataStore matches;
    DataStore* groups = matchGroups(regex, kNumberPattern, text, matches);
    // The fraction group is the last one, so it took part when it is there.
    const bool hasFraction = groups->ArrayCount() == 3;
    AnsiString number = regex.Substitute(&matches, "", hasFraction ? "{1-2}.{3}" : "{1-2}");
    double value = 0;
    // Only a digit run too long for a double gets here.
    if (!TryStrToFloat(number, value))
        raiseBadInput();
    return value;
}

double readZeit(const AnsiString& text) {
    static Regex regex;
    DataStore matches;
    DataStore* groups = matchGroups(regex, kTimePattern, text, matches);
    auto value = [&](int32_t index) { return StrToFloatOrZero(groupText(groups, index)); };
    double t = groupText(groups, 2).empty() ? value(1) / 1440 : value(1) / 24 + value(2) / 1440;
    t += value(3) / 86400;
    if (groups->ArrayCount() >= 4)
        t += StrToFloat("0." + groupText(groups, 4)) / 86400;
    return t;
}

} // namespace

// A value is taken only as the program shows it: one typed finer than its
// text shows ("12.345" shows as 12.35) would be stored other than the user
// sees it, and an editor showing it would store the rounded value.
double ParseZahl(const AnsiString& text) {
    const double value = readZahl(text);
    if (readZahl(FormatZahl(value)) != value)
        raiseBadInput();
    return value;
}

double ParseZeit(const AnsiString& text) {
    const double value = readZeit(text);
    double shown = 0;
    try {
        shown = readZeit(FormatZeit(value));
    } catch (const Exception&) {
        raiseBadInput(); // shown in a form no field reads, such as 24:00:00
    }
    if (shown != value)
        raiseBadInput();
    return value;
}

AnsiString FormatZahl(double value) {
    return stripTrailingZeros(FormatFloat("0.00", value));
}

AnsiString FormatZeit(double value) {
    char buffer[kZeitTextMax];
    return AnsiString(buffer, WriteZeitText(buffer, value));
}

char* WriteZeitText(char* out, double value) {
    // Beyond any time of an event; shown as a plain number rather than
    // overflow the millisecond count.
    if (!(std::fabs(value) < 1e9))
        return WriteFloatText(out, value);
    // Round once, to the millisecond, and choose the form from that: a value
    // just short of an hour that rounds up to it shows as 1:00:00.
    const auto total = static_cast<int64_t>(std::llround(std::fabs(value) * 86400000.0));
    const int64_t millis = total % 1000;
    const int64_t seconds = total / 1000 % 60;
    const int64_t minutes = total / 60000 % 60;
    const int64_t hours = total / 3600000;
    // Written digit by digit: exports format tens of thousands of times.
    // The leading field carries no leading zero, the others two digits.
    char* p = out;
    if (value < 0 && total > 0)
        *p++ = '-';
    p = std::to_chars(p, p + 24, hours != 0 ? hours : minutes).ptr;
    auto twoDigits = [&p](int64_t v) {
        *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    *p++ = ':';
    if (hours != 0) {
        twoDigits(minutes);
        *p++ = ':';
    }
    twoDigits(seconds);
    *p++ = '.';
    *p++ = static_cast<char>('0' + millis / 100);
    twoDigits(millis % 100);
    // The fraction without its trailing zeros, and without the point when
    // nothing is left of it.
    while (p[-1] == '0')
        --p;
    if (p[-1] == '.')
        --p;
    return p;
}

AnsiString FormatHoursMinutes(double value) {
    constexpr int64_t kMinute = 60000;
    // Beyond any time of an event it stops growing.
    const double millis = value > 0 ? std::min(std::round(value * 86400000.0), 1e15) : 0.0;
    const int64_t minutes = static_cast<int64_t>(millis) / kMinute;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02" PRId64 ":%02" PRId64, minutes / 60, minutes % 60);
    return buffer;
}

namespace {

constexpr double kPointSteps = 1e6;
constexpr double kTimeSteps = 86400000.0; // milliseconds per day

// Whole steps of a value; both steps are fine enough that any value a
// user can type stays below 2^53 of them, where doubles hold every whole
// number and the difference of two is exact.
double distanceInSteps(double target, double value, double steps) {
    return std::fabs(std::round(target * steps) - std::round(value * steps)) / steps;
}

} // namespace

double PointsDistance(double target, double value) {
    return distanceInSteps(target, value, kPointSteps);
}

double TimeDistance(double target, double value) {
    return distanceInSteps(target, value, kTimeSteps);
}

double StrToFloatOrZero(const AnsiString& text) {
    return text.empty() ? 0.0 : StrToFloat(text);
}

AnsiString RemoveThousandsMark(const AnsiString& text) {
    AnsiString out = text;
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

AnsiString FormatTimeOfDay(double value) {
    if (!std::isfinite(value))
        return "00:00";
    constexpr int64_t kDay = 86400000;
    int64_t millis = static_cast<int64_t>(std::llround(std::fmod(value, 1e6) * kDay)) % kDay;
    if (millis < 0)
        millis += kDay;
    // Two digits each (a start list shows thousands), written directly.
    const auto hours = static_cast<int>(millis / 3600000);
    const auto minutes = static_cast<int>(millis / 60000 % 60);
    const char text[] = {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10),
                         ':', static_cast<char>('0' + minutes / 10),
                         static_cast<char>('0' + minutes % 10)};
    return AnsiString(text, sizeof text);
}

double ParseTimeOfDay(const AnsiString& text) {
    const double value = ParseZeit(text) * 60;
    // At the millisecond, as everywhere a time is compared.
    if (std::llround(value * 86400000.0) >= 86400000)
        raiseBadInput();
    return value;
}

double TimeOfDayOfMinutes(int32_t minutes) {
    // ParseZeit's sum for "hh:nn" (the hours as its minutes, the minutes as
    // its seconds) and ParseTimeOfDay's factor, in the same order: every
    // step rounds, so any other way to the same number may end a bit off.
    double t = static_cast<double>(minutes / 60) / 1440;
    t += static_cast<double>(minutes % 60) / 86400;
    return t * 60;
}

double ParseHoursMinutes(const AnsiString& text) {
    const size_t colon = text.find(':');
    // One or two digits from..to, at most limit.
    auto field = [&](size_t from, size_t to, int32_t limit) {
        if (colon == AnsiString::npos || to <= from || to - from > 2)
            raiseBadInput();
        int32_t value = 0;
        for (size_t i = from; i < to; ++i) {
            if (text[i] < '0' || text[i] > '9')
                raiseBadInput();
            value = value * 10 + (text[i] - '0');
        }
        if (value > limit)
            raiseBadInput();
        return value;
    };
    const int32_t hours = field(0, colon, 99);
    const int32_t minutes = field(colon + 1, text.size(), 59);
    return TimeOfDayOfMinutes(hours * 60 + minutes);
}
