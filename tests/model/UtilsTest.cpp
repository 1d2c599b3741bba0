#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "MessageOf.h"
#include "Utils.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

} // namespace

TEST(ParseZahl, AcceptsSignDigitsAndEitherDecimalMark) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"-3", -3}, {"2,5", 2.5}, {"2.5", 2.5}, {"0", 0}, {"007", 7}, {"12", 12}, {"-0,25", -0.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseZahl(c.text), c.value) << c.text;
}

TEST(ParseZahl, RejectsEverythingElse) {
    const std::string tooLong(400, '9');
    for (const std::string& text :
         {std::string(""), std::string("+3"), std::string(" 3"), std::string("3 "),
          std::string("3."), std::string(".5"), std::string("1e3"), std::string("1,2,3"),
          std::string("--3"), std::string("abc"), tooLong})
        EXPECT_EQ(messageOf([&] { ParseZahl(text); }), "falsche Eingabe") << text;
}

// A value is taken as the program shows it, or not at all: a third
// decimal, which FormatZahl rounds away, would be stored unseen.
TEST(ParseZahl, TakesNoMoreDecimalsThanItShows) {
    for (const char* text : {"12.345", "0,001", "-1.999", "0.125"})
        EXPECT_EQ(messageOf([&] { ParseZahl(text); }), "falsche Eingabe") << text;
    const struct {
        const char* text;
        const char* shown;
    } taken[] = {{"12.34", "12.34"},
                 {"12.30", "12.3"},
                 {"12.300", "12.3"},
                 {"-0,25", "-0.25"},
                 {"007.50", "7.5"}};
    for (const auto& c : taken)
        EXPECT_EQ(FormatZahl(ParseZahl(c.text)), c.shown) << c.text;
}

TEST(ParseZeit, TakesNoFinerFractionThanTheMillisecondsItShows) {
    for (const char* text : {"1:23.4567", "0,0001", "59:59.9999", "23:59:59.9995"})
        EXPECT_EQ(messageOf([&] { ParseZeit(text); }), "falsche Eingabe") << text;
    for (const char* text : {"1:23.457", "0:01,5", "1:02:03.100", "05:07", "0:00:05"})
        EXPECT_EQ(ParseZeit(FormatZeit(ParseZeit(text))), ParseZeit(text)) << text;
}

TEST(ParseZeit, ReadsSecondsMinutesAndHours) {
    struct Case {
        const char* text;
        double seconds;
    } cases[] = {
        {"0", 0},
        {"7", 7},
        {"1:05", 65},
        {"1:5", 65},
        {"45:30", 45 * 60 + 30},
        {"24:30", 24 * 60 + 30}, // no hour of 24: the first field is minutes
        {"1:02:03", 3723},
        {"3:00", 180},
        {"5,25", 5.25},
        {"5.25", 5.25},
        {"1:02,5", 62.5},
        {"23:59:59", 86399},
        {"0:00:00.001", 0.001},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ParseZeit(c.text), c.seconds * kSecond, 1e-12) << c.text;
    EXPECT_DOUBLE_EQ(ParseZeit("3:00"), 1.0 / 480);
}

TEST(ParseZeit, RejectsWhatIsNoTime) {
    for (const char* text :
         {"60", "24:00:00", "1:60", "1:2:3:4", "abc", "", "1:", ":5", "5,", "1 :05", "-5"})
        EXPECT_EQ(messageOf([&] { ParseZeit(text); }), "falsche Eingabe") << text;
}

TEST(FormatZahl, ShowsAtMostTwoDecimalsWithoutTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"}, {10, "10"},      {0, "0"},      {-1.25, "-1.25"}, {3.14159, "3.14"},
        {100, "100"},   {0.005, "0.01"}, {-0.001, "0"}, {2.999, "3"},     {1234567, "1234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatZahl(c.value), c.text) << c.value;
}

TEST(FormatZeit, ShowsMinutesBelowAnHourAndHoursFromThere) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {330, "5:30"},
        {45, "0:45"},
        {3723.5, "1:02:03.5"},
        {600, "10:00"},
        {0, "0:00"},
        {3600, "1:00:00"},
        {36000, "10:00:00"},
        {90000, "25:00:00"},
        {1.23, "0:01.23"},
        {5.05, "0:05.05"},
        {0.0004, "0:00"},
        {3599.9994, "59:59.999"},
        // The form is chosen after rounding: just short of an hour is an hour.
        {3599.9996, "1:00:00"},
        {-30, "-0:30"},
        // A negative time that rounds to nothing has no sign.
        {-0.0004, "0:00"},
        {-0.0006, "-0:00.001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatZeit(c.seconds * kSecond), c.text) << c.seconds;
}

TEST(FormatZeit, ParseZeitReadsBackWhatItShows) {
    // Hundredths of a second across a whole day, in an irregular stride.
    for (int64_t hundredths = 0; hundredths < 8640000; hundredths += 12347) {
        const double value = static_cast<double>(hundredths) / 8640000;
        const AnsiString text = FormatZeit(value);
        EXPECT_NEAR(ParseZeit(text), value, 1e-11) << text;
    }
}

TEST(HoursMinutes, ShowsTheFullHoursRoundedToTheMillisecondFirst) {
    constexpr double kHour = 1.0 / 24;
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "00:00"},
        {9 * kHour, "09:00"},
        // A sum of many intervals just short of the minute still shows it.
        {8.5 * kHour - 0.0004 * kSecond, "08:30"},
        {(8.5 * 3600 - 0.6) * kSecond, "08:29"},
        {1.0, "24:00"},
        {25 * kHour, "25:00"},
        {2.0, "48:00"},
        {59 * kHour + 59.0 / 1440, "59:59"},
        {-kHour, "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatHoursMinutes(c.value), c.text) << c.value;
    // What passes midnight reads back as hours and minutes, as far as two
    // digits of hours go.
    EXPECT_NEAR(ParseHoursMinutes("25:00"), 25 * kHour, 1e-12);
    EXPECT_NEAR(ParseHoursMinutes("59:59"), 59 * kHour + 59.0 / 1440, 1e-12);
    EXPECT_NEAR(ParseHoursMinutes("99:59"), 99 * kHour + 59.0 / 1440, 1e-12);
    for (const char* text : {"100:00", "9 :00", "12:60", "  :  ", "1200", "12:", ":30", "1:2:3"})
        EXPECT_EQ(messageOf([&] { ParseHoursMinutes(text); }), "falsche Eingabe") << text;
}

TEST(Utils, StrToFloatOrZeroAndRemoveThousandsMark) {
    EXPECT_EQ(StrToFloatOrZero(""), 0.0);
    EXPECT_EQ(StrToFloatOrZero("2.5"), 2.5);
    EXPECT_THROW(StrToFloatOrZero("x"), ConvertError);
    EXPECT_EQ(RemoveThousandsMark("1 000"), "1000");
    EXPECT_EQ(RemoveThousandsMark(" 1 2 "), "12");
    EXPECT_EQ(RemoveThousandsMark("1'000"), "1'000");
}

TEST(TimeOfDay, ShowsHoursAndMinutesOfTheDay) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "00:00"},
        {8.5 / 24, "08:30"},         // a sum that lands a hair under 08:30 still shows it
        {8.5 / 24 - 1e-10, "08:30"}, // rounded to the millisecond first
        {(23 * 60 + 59) / 1440.0, "23:59"},
        {2.0, "00:00"}, // the waiting-list mark shows the hour of the day
        {1.0 + 13.25 / 24, "13:15"},
        {(9 * 3600 + 30 * 60 + 59) / 86400.0, "09:30"}, // seconds are dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTimeOfDay(c.value), c.text) << c.value;
}

TEST(TimeOfDay, ReadsWhatItShowsAndRefusesBadFields) {
    for (const char* text : {"00:00", "08:30", "09:05", "12:00", "23:59"})
        EXPECT_EQ(FormatTimeOfDay(ParseTimeOfDay(text)), text);
    EXPECT_DOUBLE_EQ(ParseTimeOfDay("09:30"), 9.5 / 24);
    for (const char* text : {"99:99", "12:60", "  :  ", "ab:cd"})
        EXPECT_EQ(messageOf([&] { ParseTimeOfDay(text); }), "falsche Eingabe") << text;
}

// A time of day ends before midnight: what the lists would show as the next
// day's hour is bad input.
TEST(TimeOfDay, RefusesTimesOf24HoursOrMore) {
    for (const char* text : {"24:00", "30:15", "47:30", "59:59", "24:0"})
        EXPECT_EQ(messageOf([&] { ParseTimeOfDay(text); }), "falsche Eingabe") << text;
    EXPECT_EQ(FormatTimeOfDay(ParseTimeOfDay("23:59")), "23:59");
    EXPECT_EQ(FormatTimeOfDay(ParseTimeOfDay("0:0")), "00:00");
}

// Every minute of the day, worked out by the program, is the very value
// the field reads back from the text it shows, and the one typed.
TEST(TimeOfDay, WholeMinutesAreTheValuesTheFieldReadsBack) {
    for (int32_t minute = 0; minute < 1440; ++minute) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
        const double value = TimeOfDayOfMinutes(minute);
        EXPECT_EQ(FormatTimeOfDay(value), text);
        EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(ParseTimeOfDay(text)))
            << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(ParseHoursMinutes(text)))
            << text;
    }
    // Past midnight the same sum, as the start-time dialog's fields read it.
    EXPECT_EQ(std::bit_cast<uint64_t>(TimeOfDayOfMinutes(35 * 60 + 20)),
              std::bit_cast<uint64_t>(ParseZeit("35:20") * 60));
}
