// Calendar helpers of the time axes, in UTC: days between dates, calendar
// steps, the tick choice for a span, widening a range to whole steps, and
// date labels.

#include <cstdlib>
#include <ctime>

#include "PdfTestSupport.h"

namespace {

// Runs every calendar test in UTC, so that normalising and converting the fixed dates below gives
// the same wall clock on any machine and no daylight-saving shift enters the day counts.
class CalendarTest : public PdfTest {
protected:
    // The base set-up runs first; tzset() then makes the C library take up the new TZ value at
    // once.
    void SetUp() override {
        PdfTest::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

// Builds a normalised record from human numbers: the year is stored less 1900 and the month from
// 0, so date(2002, 1, 1) has tm_year 102 and tm_mon 0. tm_isdst -1 leaves daylight saving to the
// normalising call, which also carries any field out of its range into the next one.
std::tm date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    fvox_normalizeCalendar(&t);
    return t;
}

// Formats a record back as YYYY-MM-DD hh:mm:ss with the 1900 and month offsets added back; the
// tests compare these strings and show them in traces.
std::string text(const std::tm& t) {
    return fvox_format("%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                       t.tm_hour, t.tm_min, t.tm_sec);
}

// Fractional days from a to b, negative when b comes first. Worked: 2003-12-31 to 2004-03-01 is 1
// + 31 + 29 = 61 days, as 2004 is a leap year; 1899-06-01 to 1901-06-01 is 730 because 1900 is
// not, and that range lies before 1970.
TEST_F(CalendarTest, DaysBetweenCountWallClockDaysInEitherDirection) {
    const struct {
        std::tm a, b;
        double days;
    } cases[] = {
        {date(2002, 1, 1), date(2002, 1, 2, 12), 1.5},
        {date(2002, 1, 1, 23, 59, 30), date(2002, 1, 2), 30.0 / 86400},
        {date(2003, 12, 31), date(2004, 3, 1), 61},
        {date(2000, 1, 1), date(2004, 1, 1), 1461},
        {date(1899, 6, 1), date(1901, 6, 1), 730},
        // A range that runs backwards, also across a year's end.
        {date(2003, 1, 1), date(2002, 12, 31), -1},
        {date(2004, 3, 1), date(2000, 3, 1), -1461},
    };
    // Each case is copied: the call takes non-const records and normalises them in place, which
    // the const table could not allow.
    for (auto c : cases) {
        SCOPED_TRACE(text(c.a) + " to " + text(c.b));
        // A tolerance of 1e-9 days is under a tenth of a millisecond, so the 30-second case is
        // checked to well within a second.
        EXPECT_NEAR(fvox_daysBetween(&c.a, &c.b), c.days, 1e-9);
    }
    // Both records are normalised: the 32nd of January is the 1st of February.
    std::tm a = date(2002, 1, 1);
    // Built without date(), so the call itself must normalise: zero-initialised fields give
    // January, tm_year 102 is 2002, and the 32nd rolls to 1 February, 31 days after a.
    std::tm b{};
    b.tm_year = 102;
    b.tm_mday = 32;
    EXPECT_NEAR(fvox_daysBetween(&a, &b), 31, 1e-9);
    // The call rewrote b through its pointer.
    EXPECT_EQ(text(b), "2002-02-01 00:00:00");
}

// A year divisible by 4 is leap unless it is divisible by 100 and not by 400: 2004 and 2000 are
// leap, 1900 and 2003 are not; the result is 1 or 0.
TEST_F(CalendarTest, LeapYearsFollowTheGregorianRule) {
    EXPECT_EQ(fvox_isLeapYear(2004), 1);
    EXPECT_EQ(fvox_isLeapYear(2000), 1);
    EXPECT_EQ(fvox_isLeapYear(1900), 0);
    EXPECT_EQ(fvox_isLeapYear(2003), 0);
}

// Day steps of 5 and 10 stay on the grids 1, 5, 10 … and 1, 10, 20, 30;
// steps shorter than a month start again at the 1st.
TEST_F(CalendarTest, CalendarStepsKeepTheirGrid) {
    const struct {
        std::tm from;
        int unit, n;
        const char* to;
        double days; // from the range's start, 2002-01-01
    } cases[] = {
        {date(2002, 1, 1), kFvoxDay, 5, "2002-01-05 00:00:00", 4},
        {date(2002, 1, 5), kFvoxDay, 5, "2002-01-10 00:00:00", 9},
        {date(2002, 1, 25), kFvoxDay, 5, "2002-01-30 00:00:00", 29},
        {date(2002, 1, 30), kFvoxDay, 5, "2002-02-01 00:00:00", 31},
        {date(2002, 1, 1), kFvoxDay, 10, "2002-01-10 00:00:00", 9},
        {date(2002, 1, 20), kFvoxDay, 10, "2002-01-30 00:00:00", 29},
        {date(2002, 2, 20), kFvoxDay, 10, "2002-03-01 00:00:00", 59},
        {date(2002, 1, 31), kFvoxDay, 1, "2002-02-01 00:00:00", 31},
        {date(2002, 1, 30), kFvoxDay, 3, "2002-02-01 00:00:00", 31},
        {date(2002, 1, 1), kFvoxDay, 40, "2002-02-10 00:00:00", 40},
        {date(2002, 1, 1, 20), kFvoxHour, 6, "2002-01-02 02:00:00", 1.08333333333},
        {date(2002, 1, 1, 23, 45), kFvoxMinute, 30, "2002-01-02 00:15:00", 1.01041666667},
        {date(2002, 1, 1, 0, 0, 50), kFvoxSecond, 15, "2002-01-01 00:01:05", 65.0 / 86400},
        {date(2002, 11, 1), kFvoxMonth, 3, "2003-02-01 00:00:00", 396},
        {date(2002, 1, 1), kFvoxYear, 5, "2007-01-01 00:00:00", 1826},
    };
    // Copied per case, as the call advances from in place.
    for (auto c : cases) {
        SCOPED_TRACE(text(c.from) + " + " + std::to_string(c.n));
        // Every day offset is measured from this same start, 2002-01-01, so 1 February is 31 and 1
        // March is 31 + 28 = 59.
        std::tm start = date(2002, 1, 1);
        // Worked: 20:00 plus 6 hours is 02:00 the next day, 26 / 24 = 1.0833 days; 1 November plus
        // 3 months is 1 February 2003, 365 + 31 = 396 days; 5 years to 2007 cross one leap day, 5
        // × 365 + 1 = 1826.
        const double days = fvox_addToCalendar(&start, &c.from, c.unit, c.n);
        EXPECT_EQ(text(c.from), c.to);
        EXPECT_NEAR(days, c.days, 1e-9);
    }
}

// Needs no fixture and no time zone: the span is in days and the four results are unit codes and
// step counts. Spans 99998, 99999 and 1e9 share one choice, and a negative span gets the same
// ticks as the shortest span, 0.01.
TEST(TimeTicks, ChoiceFollowsTheSpan) {
    const struct {
        double span;
        int minorUnit, majorUnit, minorStep, majorStep;
    } cases[] = {
        {0.01, kFvoxMinute, kFvoxMinute, 1, 10}, {0.042, kFvoxMinute, kFvoxHour, 10, 1},
        {0.3, kFvoxMinute, kFvoxHour, 30, 1},    {1, kFvoxHour, kFvoxHour, 1, 6},
        {5, kFvoxHour, kFvoxDay, 6, 1},          {8, kFvoxHour, kFvoxDay, 12, 1},
        {15, kFvoxHour, kFvoxDay, 12, 5},        {30, kFvoxDay, kFvoxDay, 1, 10},
        {100, kFvoxDay, kFvoxMonth, 10, 1},      {300, kFvoxMonth, kFvoxMonth, 1, 3},
        {500, kFvoxMonth, kFvoxMonth, 1, 6},     {1000, kFvoxMonth, kFvoxYear, 6, 1},
        {5000, kFvoxYear, kFvoxYear, 1, 5},      {10000, kFvoxYear, kFvoxYear, 1, 10},
        {30000, kFvoxYear, kFvoxYear, 5, 10},    {99998, kFvoxYear, kFvoxYear, 10, 100},
        {99999, kFvoxYear, kFvoxYear, 10, 100},  {1e9, kFvoxYear, kFvoxYear, 10, 100},
        {-3, kFvoxMinute, kFvoxMinute, 1, 10},
    };
    for (const auto& c : cases) {
        // Outputs start at -1 so that a field the call leaves unset fails its check.
        int minorUnit = -1, majorUnit = -1, minorStep = -1, majorStep = -1;
        fvox_chooseTimeTicks(c.span, &minorUnit, &majorUnit, &minorStep, &majorStep);
        EXPECT_EQ(minorUnit, c.minorUnit) << c.span;
        EXPECT_EQ(majorUnit, c.majorUnit) << c.span;
        EXPECT_EQ(minorStep, c.minorStep) << c.span;
        EXPECT_EQ(majorStep, c.majorStep) << c.span;
    }
}

// Ranges widen to whole major steps; when the widened range asks for other
// ticks, it is widened again for those.
TEST_F(CalendarTest, RangesWidenToWholeSteps) {
    // The cases widen to 10 minutes, whole hours, whole days, whole months and whole years; the
    // last range already lies on its steps and comes back unchanged.
    const struct {
        std::tm start, end;
        const char* from;
        const char* to;
    } cases[] = {
        {date(2002, 3, 7, 10, 37), date(2002, 3, 7, 11, 5), "2002-03-07 10:30:00",
         "2002-03-07 11:10:00"},
        {date(2002, 3, 7, 10, 37), date(2002, 3, 7, 15, 5), "2002-03-07 10:00:00",
         "2002-03-07 16:00:00"},
        {date(2002, 3, 7, 9), date(2002, 3, 18, 20), "2002-03-07 00:00:00", "2002-03-19 00:00:00"},
        {date(2002, 1, 15), date(2002, 3, 20), "2002-01-01 00:00:00", "2002-04-01 00:00:00"},
        // 41 days ask for day ticks; widened to 1 Jan - 20 Feb they ask for
        // months, and the range grows to the 1st of March.
        {date(2002, 1, 5), date(2002, 2, 15), "2002-01-01 00:00:00", "2002-03-01 00:00:00"},
        {date(1995, 6, 1), date(2003, 2, 1), "1995-01-01 00:00:00", "2005-01-01 00:00:00"},
        {date(2002, 1, 1), date(2002, 1, 30), "2002-01-01 00:00:00", "2002-01-30 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text(c.start) + " to " + text(c.end));
        std::tm from{}, to{};
        // ASSERT stops the case when the call fails, before from and to, still zeroed, are
        // compared.
        ASSERT_EQ(fvox_stepTimeTicks(&c.start, &c.end, &from, &to), 0);
        EXPECT_EQ(text(from), c.from);
        EXPECT_EQ(text(to), c.to);
    }
    std::tm from{}, to{};
    const std::tm late = date(2002, 2, 1);
    const std::tm early = date(2002, 1, 1);
    // A range whose end comes before its start is refused with -1 and a report, and no widened
    // range is given.
    EXPECT_EQ(fvox_stepTimeTicks(&late, &early, &from, &to), -1);
    EXPECT_TRUE(hasReport(1, "fvox_stepTimeTicks(): the time range ends before it starts"));
}

TEST_F(CalendarTest, LocalTimePrintingAndNormalising) {
    // 365 days of 86400 seconds cover all of 1970, which is not a leap year, so this instant is
    // 1971-01-01 12:01:01 in UTC.
    const std::time_t noon = 86400 * 365 + 12 * 3600 + 61;
    std::tm t{};
    // fvox_localtime fills the given record and returns that same pointer.
    ASSERT_EQ(fvox_localtime(&noon, &t), &t);
    EXPECT_EQ(text(t), "1971-01-01 12:01:01");
    // 61 minutes: normalising carries one hour, giving 13:01:01 and a time value one hour later.
    t.tm_min += 60;
    EXPECT_EQ(fvox_normalizeCalendar(&t), noon + 3600);
    testing::internal::CaptureStdout();
    // Prints the normalised record to stdout as one line in the text() format.
    fvox_printCalendar(&t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1971-01-01 13:01:01\n");
}

// Each label says what changed since the one before: the date at the first
// hour of a day, the month at the first day of a month, the year at the
// first month of a year.
TEST_F(CalendarTest, DateLabelsShowWhatChanged) {
    // Labels are made first with month names set on the document, then with the defaults once
    // those are freed.
    FvoxDoc* doc = openDocument();
    const char* const german[12] = {"Jan", "Feb", "M\xE4r", "Apr", "Mai", "Jun",
                                    "Jul", "Aug", "Sep",    "Okt", "Nov", "Dez"};
    ASSERT_EQ(fvox_setMonthNames(doc, german), 0);
    // Worked from the table: among hour labels, 12:00 on the 1st is the first label and shows 1/3,
    // 18:00 shows its time, and midnight shows 2/3; among day labels only the first label and the
    // 1st of March carry a month name.
    const struct {
        int unit;
        int optionB;
        std::vector<std::tm> dates;
        std::vector<std::string> labels;
    } cases[] = {
        {kFvoxMinute, 2, {date(2002, 3, 1, 9, 50), date(2002, 3, 1, 10, 0)}, {"9:50", "10:00"}},
        {kFvoxSecond, 2, {date(2002, 3, 1, 9, 50, 5)}, {"50:05"}},
        {kFvoxHour,
         2,
         {date(2002, 3, 1, 12), date(2002, 3, 1, 18), date(2002, 3, 2, 0)},
         {"1/3", "18:00", "2/3"}},
        {kFvoxDay,
         2,
         {date(2002, 2, 20), date(2002, 3, 1), date(2002, 3, 10)},
         {"Feb 20", "M\xE4r 1", "10"}},
        {kFvoxMonth,
         2,
         {date(2002, 11, 1), date(2002, 12, 1), date(2003, 1, 1)},
         {"Nov 02", "Dez", "Jan 03"}},
        {kFvoxMonth, 0, {date(2002, 11, 1)}, {"Nov 2002"}},
        {kFvoxYear, 2, {date(1995, 1, 1), date(2000, 1, 1)}, {"1995", "2000"}},
    };
    for (const auto& c : cases) {
        // A fresh axis per case with only optionB set; for months, optionB 2 gives two-digit years
        // and 0 the full year.
        FvoxAxis axis;
        axis.optionB = c.optionB;
        std::vector<std::string> labels;
        for (const std::tm& d : c.dates)
            labels.push_back(fvox_dateLabel(doc, axis, d, c.unit));
        EXPECT_EQ(labels, c.labels) << c.unit;
    }
    fvox_freeMonthNames(doc);
    FvoxAxis axis;
    // With the names freed, labels fall back to the English default month names.
    EXPECT_EQ(fvox_dateLabel(doc, axis, date(2002, 3, 1), kFvoxDay), "Mar 1");
}

} // namespace
