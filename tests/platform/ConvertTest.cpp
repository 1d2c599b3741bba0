/*
 * Checks the text and number conversions against fixed expectations and, for FloatToStr, against
 * printf. StrToInt takes decimal text, $ or 0x hex and a sign, and every refusal raises
 * ConvertError with the exact message. StrToFloat must read a decimal point even while a German
 * locale is active. FloatToStr follows %.15g, and FormatFloat expands its patterns with
 * half-away-from-zero rounding.
 */
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "Convert.h"
#include "GermanLocale.h"

// Hex text is read as a 32-bit pattern, so $FFFFFFFF is −1 and its negation is 1, while decimal
// text must fit in int32_t.
TEST(Convert, StrToIntAcceptsTheClassLibraryForms) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+5", 5},
        {"  12", 12},
        {"$FF", 255},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"-$FF", -255},
        {"-$FFFFFFFF", 1},
        {"-$80000000", INT32_MIN},
        {"-0x80000000", INT32_MIN},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(Convert, StrToIntRejectsWithTheMessage) {
    // Leading blanks pass but trailing ones do not, and 2147483648 is one past INT32_MAX.
    for (const char* bad :
         {"", " ", "12 ", "1.5", "abc", "2147483648", "-2147483649", "$", "--1"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
        }
    }
    // StrToIntDef returns the fallback instead of throwing.
    EXPECT_EQ(StrToIntDef("x", 7), 7);
}

TEST(Convert, StrToFloatUsesThePointWhateverTheLocale) {
    const GermanLocale german;
    // With the German locale active StrToFloat must still take the point and refuse the comma; the
    // assert stops the test if the locale cannot be set.
    ASSERT_TRUE(german.Active()) << GermanLocale::kMissing;
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5}, {" -2.25 ", -2.25}, {"+3", 3},        {".5", 0.5},
        {"5.", 5},    {"1e3", 1000},      {"2.5E-1", 0.25}, {"1e-400", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
}

TEST(Convert, StrToFloatRejectsWithTheMessage) {
    // Underflow such as 1e-400 reads as zero above, but overflow to 1e999 is refused, and so are
    // inf and nan.
    for (const char* bad : {"", "1,5", "abc", "1e", ".", "-", "inf", "nan", "1.2.3", "1e999"}) {
        try {
            StrToFloat(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.Message(),
                      std::string("'") + bad + "' is not a valid floating point value");
        }
    }
}

TEST(Convert, FloatToStrLikePercentG15) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},         {1.5, "1.5"},
        {-0.25, "-0.25"},   {1000, "1000"},
        {0.1, "0.1"},       {1.0 / 3.0, "0.333333333333333"},
        {1e20, "1e+20"},    {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"}, {0.00001, "1e-05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

// Short decimals take a quicker path than long ones; printf is the oracle
// for both, around the edges where %g changes notation.
TEST(Convert, FloatToStrMatchesPrintfForShortAndLongValues) {
    auto printed = [](double v) {
        char buffer[64];
        // %.15g is the reference that every value below must match.
        std::snprintf(buffer, sizeof buffer, "%.15g", v);
        return std::string(buffer);
    };
    std::vector<double> values = {1e-4,
                                  0.99999e-4,
                                  1e15,
                                  999999999999999.0,
                                  999999999999999.9,
                                  -0.0,
                                  1e15 - 0.5,
                                  0.3,
                                  123456789012345.6,
                                  0.000123456789012345,
                                  16.5,
                                  -10.25,
                                  1e-5,
                                  5e-324,
                                  1.7976931348623157e308,
                                  100.0,
                                  0.1 + 0.2,
                                  2.675,
                                  1.0 / 7};
    // A fixed seed gives the same values on each run. Exponents −8 to 17 cross both places where
    // %g changes notation, and the second value is a truncated two-decimal number within ±999.99,
    // for example 0.123456 × 100000 → 12345 → 123.45.
    std::mt19937 random(15);
    std::uniform_int_distribution<int> exponent(-8, 17);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(unit(random) * std::pow(10.0, exponent(random)));
        values.push_back(static_cast<double>(static_cast<int>(unit(random) * 100000)) / 100);
    }
    for (double v : values)
        ASSERT_EQ(FloatToStr(v), printed(v)) << v;
}

// Rounding follows the decimal text, so 1.005 and 2.675 round up even though their binary values
// lie just below the half. A negative value that rounds to zero prints without a minus sign, and %
// stays as text with no scaling.
TEST(Convert, FormatFloatRoundsHalfAwayFromZero) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"0.0", 0.0, "0.0"},
        {"0.0", 2.0, "2.0"},
        {"0.0", 0.05, "0.1"},
        {"0.0", 0.15, "0.2"},
        {"0.0", 0.25, "0.3"},
        {"0.0", -0.25, "-0.3"},
        {"0.0", -0.04, "0.0"},
        {"0.0", -0.0, "0.0"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 99.999, "100.00"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.4, "0"},
        {"0.0", 1234567.89, "1234567.9"},
        {"#,##0.0", 1234567.89, "1,234,567.9"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2.0, "2"},
        {"00", 5, "05"},
        {"0.0", 1e-7, "0.0"},
        {"0.0 %", 12.34, "12.3 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}
