// Calendar arithmetic for time domains and time axes: days between two
// local times, calendar steps that keep day ticks on a readable grid, the
// choice of tick units for a span, and date labels.

#include <cmath>
#include <cstdio>

#include "FvoxPrivate.h"

namespace {

struct TickRow {
    double below; // span in days
    int minorUnit, majorUnit, minorStep, majorStep;
};

constexpr TickRow kTickRows[] = {
    {0.042, kFvoxMinute, kFvoxMinute, 1, 10}, {0.084, kFvoxMinute, kFvoxHour, 10, 1},
    {0.51, kFvoxMinute, kFvoxHour, 30, 1},    {1.1, kFvoxHour, kFvoxHour, 1, 6},
    {8, kFvoxHour, kFvoxDay, 6, 1},           {12.5, kFvoxHour, kFvoxDay, 12, 1},
    {21.5, kFvoxHour, kFvoxDay, 12, 5},       {42, kFvoxDay, kFvoxDay, 1, 10},
    {190, kFvoxDay, kFvoxMonth, 10, 1},       {367, kFvoxMonth, kFvoxMonth, 1, 3},
    {735, kFvoxMonth, kFvoxMonth, 1, 6},      {2193, kFvoxMonth, kFvoxYear, 6, 1},
    {7306, kFvoxYear, kFvoxYear, 1, 5},       {21916, kFvoxYear, kFvoxYear, 1, 10},
    {54788, kFvoxYear, kFvoxYear, 5, 10},     {99999, kFvoxYear, kFvoxYear, 10, 100},
};

struct TickChoice {
    int minorUnit = kFvoxYear, majorUnit = kFvoxYear, minorStep = 10, majorStep = 100;
    bool operator==(const TickChoice&) const = default;
};

TickChoice choose(double span) {
    TickChoice c;
    fvox_chooseTimeTicks(span, &c.minorUnit, &c.majorUnit, &c.minorStep, &c.majorStep);
    return c;
}

int fullYear(const std::tm& t) {
    return t.tm_year + 1900;
}

int monthLength(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 1 && fvox_isLeapYear(year) ? 29 : kDays[month];
}

// Leap years from year 1 up to and including y (Gregorian rule, also for
// years before 1 by floor division).
long long leapYearsThrough(long long y) {
    auto floorDiv = [](long long a, long long b) { return a / b - ((a % b != 0) && (a < 0)); };
    return floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}

double wallClockDays(const std::tm& t) {
    return t.tm_yday + t.tm_hour / 24.0 + t.tm_min / 1440.0 + t.tm_sec / 86400.0;
}

long long floorMod(long long a, long long b) {
    const long long r = a % b;
    return r < 0 ? r + b : r;
}

// The day of a grid point at or before day d for a day step: steps of 5 and
// 10 run 1, 5, 10, 15 … and 1, 10, 20, 30; other steps count from the 1st.
int dayOnGrid(int d, int step) {
    if (step == 5 || step == 10)
        return d < step ? 1 : d - d % step;
    return 1 + (d - 1) / step * step;
}

// The grid point of the unit and step at or before t: smaller fields
// cleared, the unit's own field rounded down.
std::tm floorToStep(const std::tm& t, int unit, int step) {
    std::tm r = t;
    if (unit > kFvoxSecond)
        r.tm_sec = 0;
    if (unit > kFvoxMinute)
        r.tm_min = 0;
    if (unit > kFvoxHour)
        r.tm_hour = 0;
    if (unit > kFvoxDay)
        r.tm_mday = 1;
    if (unit > kFvoxMonth)
        r.tm_mon = 0;
    switch (unit) {
    case kFvoxSecond:
        r.tm_sec -= r.tm_sec % step;
        break;
    case kFvoxMinute:
        r.tm_min -= r.tm_min % step;
        break;
    case kFvoxHour:
        r.tm_hour -= r.tm_hour % step;
        break;
    case kFvoxDay:
        r.tm_mday = dayOnGrid(r.tm_mday, step);
        break;
    case kFvoxMonth:
        r.tm_mon -= r.tm_mon % step;
        break;
    default:
        r.tm_year = static_cast<int>(fullYear(r) - floorMod(fullYear(r), step) - 1900);
        break;
    }
    r.tm_isdst = -1;
    fvox_normalizeCalendar(&r);
    return r;
}

std::tm ceilToStep(const std::tm& t, int unit, int step) {
    std::tm r = floorToStep(t, unit, step);
    std::tm probe = t;
    if (fvox_daysBetween(&r, &probe) > 0)
        fvox_addToCalendar(&r, &r, unit, step);
    return r;
}

} // namespace

// ---- Calendar records ---------------------------------------------------------------

int fvox_isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

std::tm* fvox_localtime(const std::time_t* time, std::tm* out) {
    if (!time || !out)
        return nullptr;
    return localtime_r(time, out);
}

std::time_t fvox_normalizeCalendar(std::tm* t) {
    return t ? std::mktime(t) : static_cast<std::time_t>(-1);
}

void fvox_printCalendar(const std::tm* t) {
    if (!t)
        return;
    const std::string line =
        fvox_format("%04d-%02d-%02d %02d:%02d:%02d\n", fullYear(*t), t->tm_mon + 1, t->tm_mday,
                    t->tm_hour, t->tm_min, t->tm_sec);
    std::fputs(line.c_str(), stdout);
}

double fvox_daysBetween(std::tm* a, std::tm* b) {
    if (!a || !b) {
        fvox_globalError(1, kFvoxTag, "fvox_daysBetween() needs two calendar records");
        return 0;
    }
    fvox_normalizeCalendar(a);
    fvox_normalizeCalendar(b);
    // Whole years between the two by the leap year rule, in either
    // direction: a range that runs backwards gives a negative span.
    const long long ya = fullYear(*a);
    const long long yb = fullYear(*b);
    const long long years = yb - ya;
    const long long leaps = leapYearsThrough(yb - 1) - leapYearsThrough(ya - 1);
    return wallClockDays(*b) - wallClockDays(*a) + static_cast<double>(365 * years + leaps);
}

double fvox_addToCalendar(std::tm* start, std::tm* t, int unit, int n) {
    if (!start || !t) {
        fvox_globalError(1, kFvoxTag, "fvox_addToCalendar() needs two calendar records");
        return 0;
    }
    fvox_normalizeCalendar(t);
    switch (unit) {
    case kFvoxSecond:
        t->tm_sec += n;
        break;
    case kFvoxMinute:
        t->tm_min += n;
        break;
    case kFvoxHour:
        t->tm_hour += n;
        break;
    case kFvoxDay: {
        const int length = monthLength(t->tm_mon, fullYear(*t));
        t->tm_mday += n;
        if ((n == 5 || n == 10) && t->tm_mday % n == 1 && t->tm_mday > 5)
            --t->tm_mday;
        // Steps shorter than any month start again at the 1st.
        if (n > 0 && n < 28 && t->tm_mday > length) {
            t->tm_mday = 1;
            ++t->tm_mon;
        }
        break;
    }
    case kFvoxMonth:
        t->tm_mon += n;
        break;
    case kFvoxYear:
        t->tm_year += n;
        break;
    default:
        fvox_globalError(1, kFvoxTag, "fvox_addToCalendar(): unknown time unit %d", unit);
        break;
    }
    // Wall-clock steps: whether summer time applies is the new date's own.
    t->tm_isdst = -1;
    fvox_normalizeCalendar(t);
    std::tm from = *start;
    return fvox_daysBetween(&from, t);
}

// ---- Tick choice ------------------------------------------------------------------------

void fvox_chooseTimeTicks(double spanDays, int* minorUnit, int* majorUnit, int* minorStep,
                          int* majorStep) {
    TickRow chosen{0, kFvoxYear, kFvoxYear, 10, 100};
    for (const TickRow& row : kTickRows) {
        if (spanDays < row.below) {
            chosen = row;
            break;
        }
    }
    if (minorUnit)
        *minorUnit = chosen.minorUnit;
    if (majorUnit)
        *majorUnit = chosen.majorUnit;
    if (minorStep)
        *minorStep = chosen.minorStep;
    if (majorStep)
        *majorStep = chosen.majorStep;
}

int fvox_stepTimeTicks(const std::tm* start, const std::tm* end, std::tm* outStart,
                       std::tm* outEnd) {
    if (!start || !end) {
        fvox_globalError(1, kFvoxTag, "fvox_stepTimeTicks() needs two calendar records");
        return -1;
    }
    std::tm s = *start;
    std::tm e = *end;
    if (fvox_daysBetween(&s, &e) < 0) {
        fvox_globalError(1, kFvoxTag, "fvox_stepTimeTicks(): the time range ends before it starts");
        return -1;
    }
    TickChoice choice = choose(fvox_daysBetween(&s, &e));
    // Each round can only widen the range and move the choice up the table,
    // so this settles within as many rounds as the table has rows.
    for (size_t round = 0; round <= std::size(kTickRows); ++round) {
        s = floorToStep(s, choice.majorUnit, choice.majorStep);
        e = ceilToStep(e, choice.majorUnit, choice.majorStep);
        const TickChoice next = choose(fvox_daysBetween(&s, &e));
        if (next == choice)
            break;
        choice = next;
    }
    if (outStart)
        *outStart = s;
    if (outEnd)
        *outEnd = e;
    return 0;
}

bool fvox_calendarTicks(const std::tm& start, double span, int unit, int step,
                        std::vector<FvoxCalendarTick>& ticks) {
    ticks.clear();
    if (step < 1 || !std::isfinite(span)) {
        fvox_globalError(1, kFvoxTag, "Time ticks need a step of 1 or more, not %d", step);
        return false;
    }
    std::tm from = start;
    fvox_normalizeCalendar(&from);
    std::tm date = from;
    const double limit = span * 1.0001;
    for (double offset = 0; offset <= limit;
         offset = fvox_addToCalendar(&from, &date, unit, step)) {
        if (ticks.size() >= static_cast<size_t>(kFvoxMaxTicks)) {
            fvox_globalError(1, kFvoxTag, "Too many time ticks: more than %d", kFvoxMaxTicks);
            ticks.clear();
            return false;
        }
        ticks.push_back({offset, date});
    }
    return true;
}

// ---- Month names and date labels ----------------------------------------------------------

namespace {

constexpr std::array<const char*, 12> kDefaultMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

int fvox_setMonthNames(FvoxDoc* doc, const char* const names[12]) {
    if (!doc)
        return -1;
    if (!names) {
        fvox_error(doc, 1, kFvoxTag, "fvox_setMonthNames() needs twelve names");
        return -1;
    }
    for (size_t m = 0; m < 12; ++m)
        doc->monthNames[m] = fvox_dupString(names[m]);
    return 0;
}

void fvox_freeMonthNames(FvoxDoc* doc) {
    if (!doc)
        return;
    for (size_t m = 0; m < 12; ++m)
        doc->monthNames[m] = kDefaultMonths[m];
}

std::string fvox_dateLabel(const FvoxDoc* doc, FvoxAxis& axis, const std::tm& date, int unit) {
    // The full year: 99 (no label yet) is no year a chart shows.
    std::array<int, 4>& last = axis.lastLabel; // year, month, day, hour
    const bool newYear = last[0] != fullYear(date);
    const bool newMonth = newYear || last[1] != date.tm_mon;
    const bool newDay = newMonth || last[2] != date.tm_mday;
    last = {fullYear(date), date.tm_mon, date.tm_mday, date.tm_hour};
    const std::string& month = doc->monthNames[static_cast<size_t>(date.tm_mon)];
    switch (unit) {
    case kFvoxSecond:
        return fvox_format("%d:%02d", date.tm_min, date.tm_sec);
    case kFvoxMinute:
        return fvox_format("%d:%02d", date.tm_hour, date.tm_min);
    case kFvoxHour:
        // The first hour of a new day shows the date instead.
        if (newDay)
            return fvox_format("%d/%d", date.tm_mday, date.tm_mon + 1);
        return fvox_format("%d:%02d", date.tm_hour, date.tm_min);
    case kFvoxDay:
        if (newMonth)
            return fvox_format("%s %d", month, date.tm_mday);
        return fvox_format("%d", date.tm_mday);
    case kFvoxMonth:
        if (!newYear)
            return month;
        if (axis.optionB & 2)
            return fvox_format("%s %s", month, fvox_format("%02d", floorMod(fullYear(date), 100)));
        return fvox_format("%s %d", month, fullYear(date));
    default:
        return fvox_format("%d", fullYear(date));
    }
}
