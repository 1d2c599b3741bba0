/*
 * Checks the fvox formatter against the C library's snprintf, digit for digit. The helper ours()
 * formats one double through fvox_formatTo with non-finite refusal on, and printfOf() produces the
 * reference text. Fixed values, 20000 seeded random floats and a dense run of exact binary ties
 * are each tried under every pattern in kNumberFormats. Further tests cover integer, string,
 * character and flag conversions, and what happens to NaN and infinity with refusal on and off.
 */
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "PdfTestSupport.h"

namespace {

// printf in the test process's C locale is the oracle.
std::string printfOf(const char* format, double v) {
    // 512 bytes is far more than any value here needs; the widest case, about 3.4e38 under "%.9f",
    // is around fifty characters.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// Passing true refuses non-finite numbers, so a false result here would mean the formatter
// rejected one of the finite test values.
std::string ours(const char* format, double v) {
    const FvoxArg arg(v);
    std::string out;
    EXPECT_TRUE(fvox_formatTo(out, format, std::span<const FvoxArg>(&arg, 1), true));
    return out;
}

// Four decimals are used for colours and matrices and three for path points; "%.0f", "%f", "%.9f"
// and "%g" extend the range of rounding positions.
const char* const kNumberFormats[] = {"%.4f", "%.3f", "%.2f", "%.0f", "%f", "%.9f", "%g"};

} // namespace

TEST(Format, NumbersHaveExactlyThePrintfDigits) {
    // The float literals such as 0.1f are widened to double, so their exact binary values differ
    // from the decimals written; "%.9f" shows those trailing digits.
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             842.0,
                             0.125,
                             2.5,
                             3.5,
                             -2.5,
                             0.0005,
                             0.00049999,
                             1e-7,
                             1e-5,
                             0.0001,
                             100000,
                             999999.5,
                             1e6,
                             123456789,
                             1e20,
                             3.4028234663852886e38,
                             1.17549435e-38,
                             0.1f,
                             0.55199999f,
                             1.33333325f,
                             841.99994f,
                             -0.00004,
                             72.0f / 7};
    for (double v : values)
        for (const char* f : kNumberFormats)
            EXPECT_EQ(ours(f, v), printfOf(f, v)) << f << " of " << v;
}

TEST(Format, RandomFloatsMatchPrintf) {
    // A fixed seed makes every run draw the same 20000 values, so a failure can be reproduced.
    std::mt19937 random(20240102);
    std::uniform_real_distribution<double> exponent(-12, 12);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        // The value is rounded to float and then widened again, giving magnitudes from about 1e-12
        // to 1e12 with either sign; ASSERT stops at the first mismatch instead of flooding the
        // log.
        const float v = static_cast<float>(unit(random) * std::pow(10.0, exponent(random)));
        for (const char* f : kNumberFormats)
            ASSERT_EQ(ours(f, v), printfOf(f, v)) << f << " of " << v;
    }
}

// Sums of small powers of two sit exactly halfway between two results of
// "%.Nf" again and again: they must round to even as printf does.
TEST(Format, ExactTiesRoundLikePrintf) {
    // The step of 7 gives 20001 values. For example, k = 3584 gives 3.5, a "%.0f" tie that must
    // print "4", and k = 896 gives 0.875, a "%.2f" tie that must print "0.88".
    for (int k = -70000; k <= 70000; k += 7)
        for (const char* f : kNumberFormats)
            ASSERT_EQ(ours(f, k / 1024.0), printfOf(f, k / 1024.0)) << f << " of " << k;
}

TEST(Format, IntegersTextsAndFlags) {
    struct Case {
        std::string expected;
        std::string got;
    };
    // The expected texts show that a conversion follows the argument's own type, not the length
    // letter: ULLONG_MAX under "%d" prints 18446744073709551615 and size_t under "%ld" prints 0.
    // An unknown conversion such as "%q" is copied through unchanged, and a null "%s" prints
    // "(null)".
    const Case cases[] = {
        {"0000012345 00000 n \n", fvox_format("%010ld 00000 n \n", 12345L)},
        {"/Length 0", fvox_format("/Length %ld", size_t{0})},
        {"-9223372036854775808 18446744073709551615 0 -1",
         fvox_format("%lld %d %d %d", LLONG_MIN, ULLONG_MAX, 0, -1)},
        {"-42|42 |   42|+7", fvox_format("%d|%-3d|%5d|%+d", -42, 42, 42, 7)},
        {"20240102030405", fvox_format("%04d%02d%02d%02d%02d%02d", 2024, 1, 2, 3, 4, 5)},
        {"0xa5b5cafe (2780154622)",
         fvox_format("0x%lx (%lu)", 0xA5B5CAFEu, static_cast<unsigned long>(0xA5B5CAFEu))},
        {"%%EOF\n", fvox_format("%%%%EOF\n")},
        {"Fo|(null)|ab",
         fvox_format("%.2s|%s|%c%c", "Folivox", static_cast<const char*>(nullptr), 'a', 'b')},
        {"   -1.5|-1.5   ", fvox_format("%7.1f|%-7.1f", -1.5, -1.5)},
        {"%q", fvox_format("%q")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Format, NonFiniteNumbersAreRefusedOnlyWhenAsked) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf}) {
        const FvoxArg args[] = {FvoxArg(1.0), FvoxArg(v)};
        std::string out;
        // With refusal on, one non-finite argument fails the whole call even though the first
        // argument is finite; with refusal off the same call succeeds.
        EXPECT_FALSE(fvox_formatTo(out, "%.4f %.4f g\n", args, true));
        out.clear();
        EXPECT_TRUE(fvox_formatTo(out, "%.4f %.4f g\n", args, false));
    }
    // Non-finite values print as lowercase "nan" and "-inf", and in upper case for "%G".
    EXPECT_EQ(fvox_format("%g %f %G", nan, -inf, inf), "nan -inf INF");
}
