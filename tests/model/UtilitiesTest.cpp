/*
 * Table-driven cases pin down the string helpers from Utilities.h: splitting at a character,
 * comparing by a length rule, reading digits with saturation, a wildcard pattern language with
 * classes, counts and tails, upper-casing in place, and searching for a pattern with its 1-based
 * position and length. Each table row is checked in a loop, and the text streamed after each
 * expectation names the row that failed. WildcardMatch is read through matchEnd, which turns the
 * returned end pointer into a character count, or -1 for a null result.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "Utilities.h"

// The split happens at the first '*' only: "a*b*c" gives "a" and "b*c", and a text with no '*'
// goes whole into head with an empty rest.
TEST(SplitAtChar, SplitsAtTheFirstOccurrence) {
    struct Case {
        const char* text;
        const char* head;
        const char* rest;
    } cases[] = {
        {"Sponsor*Picture", "Sponsor", "Picture"},
        {"a*b*c", "a", "b*c"},
        {"abc", "abc", ""},
        {"abc*", "abc", ""},
        {"*x", "", "x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start as "old", so an empty head or rest in the table proves SplitAtChar
        // writes it rather than leaving it alone.
        AnsiString head = "old", rest = "old";
        SplitAtChar(c.text, '*', head, rest);
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
    // Here the text and the rest are one string, and "a*b*c" must still split into "a" and "b*c",
    // so SplitAtChar cannot overwrite rest before it has read the text.
    AnsiString path = "a*b*c", head;
    SplitAtChar(path, '*', head, path);
    EXPECT_EQ(head, "a");
    EXPECT_EQ(path, "b*c");
}

TEST(StrNEqual, ComparesByTheLengthRule) {
    struct Case {
        const char* a;
        const char* b;
        // n picks the rule, as the table shows: 0 compares whole strings; a negative n only asks
        // that a be a prefix of b, so "ab" against "abc" is equal and "" matches anything; a
        // positive n compares at most n characters, so "abX" and "abY" agree on 2 while "ab" and
        // "abc" differ within 3.
        int32_t n;
        bool equal;
    } cases[] = {
        {"abc", "abc", 0, true},    {"abc", "abcd", 0, false}, {"", "", 0, true},
        {"", "x", 0, false},        {"ab", "abc", -1, true},   {"abd", "abc", -7, false},
        {"", "anything", -1, true}, {"abc", "abcd", 3, true},  {"ab", "abc", 3, false},
        {"ab", "ab", 3, true},      {"abX", "abY", 2, true},   {"", "x", 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrNEqual(c.a, c.b, c.n), c.equal) << c.a << " / " << c.b << " / " << c.n;
}

TEST(ParseDigits, ReadsTheRunAndSaturates) {
    // value starts at 7, so the first call shows that it is overwritten.
    uint32_t value = 7;
    const char* text = "123x";
    EXPECT_EQ(ParseDigits(text, value), text + 3);
    EXPECT_EQ(value, 123u);
    // With no digit at the start, the pointer comes back unchanged and value is reset to 0 instead
    // of keeping 123.
    EXPECT_EQ(ParseDigits(text + 3, value), text + 3);
    EXPECT_EQ(value, 0u);
    // Fifteen digits overflow 32 bits: value stops at UINT32_MAX, yet the returned pointer still
    // passes every digit.
    const char* huge = "123456789012345";
    EXPECT_EQ(ParseDigits(huge, value), huge + 15);
    EXPECT_EQ(value, UINT32_MAX);
}

namespace {

// -1: no match; otherwise the number of text characters the match covers.
int matchEnd(const char* text, const char* pattern, bool partial) {
    const char* end = WildcardMatch(text, pattern, partial);
    return end ? static_cast<int>(end - text) : -1;
}

} // namespace

TEST(WildcardMatch, PatternLanguage) {
    struct Case {
        const char* text;
        const char* pattern;
        bool partial;
        // end is the value of matchEnd. With partial set, the pattern may stop before the text
        // does, so "abcd" against "abc" gives 3 instead of -1. After "|" a class takes a count,
        // closed or open on either side: "[0-9|2-3]" wants two or three digits, "[a|-2]" at most
        // two, "[a|2-]" at least two. A third part is a tail that must follow the run, so
        // "[0-9|1-9|px]" matches "12px" but not "12".
        int end;
    } cases[] = {
        // e-mail checks
        {"a@b.c", "*@*.*", false, 5},
        {"rider@stall.ch", "*@*.*", false, 14},
        {"ab.c@d", "*@*.*", false, -1},
        {"abc", "*@*.*", false, -1},
        {"Anna <a@b.ch>", "*<*@*.*>", false, 13},
        {"a@b.ch", "*<*@*.*>", false, -1},
        // literals, "?", escapes
        {"abc", "abc", false, 3},
        {"abcd", "abc", false, -1},
        {"abcd", "abc", true, 3},
        {"ab", "a?", false, 2},
        {"a", "a?", false, -1},
        {"a*b", "a\\*b", false, 3},
        {"axb", "a\\*b", false, -1},
        {"a\\", "a\\", false, 2},
        // asterisks
        {"abcdef", "ab*", true, 6},
        {"abc", "a*", false, 3},
        {"xa", "**a", false, 2},
        {"ab", "*?", false, 2},
        {"", "*", false, 0},
        {"", "*[0-9]", false, -1},
        {"", "x", false, -1},
        {"", "", false, 0},
        // classes
        {"q", "[a-z]", false, 1},
        {"Q", "[a-z]", false, -1},
        {"x", "[^0-9]", false, 1},
        {"5", "[^0-9]", false, -1},
        {"", "[^0-9]", false, -1},
        {"a", "[]", false, -1},
        {"a", "[^]", false, 1},
        {"abc", "[abc", false, -1},
        // counted classes
        {"12", "[0-9|2-3]", false, 2},
        {"123", "[0-9|2-3]", false, 3},
        {"1", "[0-9|2-3]", false, -1},
        {"1234", "[0-9|2-3]", false, -1},
        {"1234", "[0-9|2-3]", true, 3},
        {"abcz", "[a-z|1-]z", false, -1},
        {"abc1", "[a-z|1-]1", false, 4},
        {"", "[a|-2]", false, 0},
        {"aa", "[a|-2]", false, 2},
        {"aaa", "[a|-2]", false, -1},
        {"a", "[a|2-]", false, -1},
        {"aaaa", "[a|2-]", false, 4},
        {"aa", "[a|2]", false, 2},
        {"", "[a|0]", false, 0},
        {"a", "[a|0]", false, -1},
        {"a", "[a|-]", false, -1},
        {"a", "[a|1-x]", false, -1},
        {"a", "[a|2x]", false, -1},
        // tails
        {"12px", "[0-9|1-9|px]", false, 4},
        {"12", "[0-9|1-9|px]", false, -1},
        {"px", "[0-9|0-9|px]", false, -1},
        {"", "[0-9|0-9|px]", false, 0},
        {"12px!", "[0-9|1-9|px]!", false, 5},
        {"12pxpx", "[0-9|2|px]px", false, 6},
        {"ab1", "[a-z|1-9|[0-9]]", false, 3},
        {"ab", "[a-z|1-9|[0-9]]", false, -1},
        {"ab]", "[a-z|1-9|\\]]", false, 3},
        {"ab", "[a-z|1-9|b", false, -1},
        {"12px", "[0-9|1-|px]", false, -1}, // an open count takes no tail
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchEnd(c.text, c.pattern, c.partial), c.end)
            << "'" << c.text << "' against '" << c.pattern << "' partial " << c.partial;
}

// 0xE4 counts as negative, so it lies below 'a': "[a-]" refuses it and "[\x80-a]" takes it, and
// "[a-\xFF]", whose upper end is -1, refuses it as well.
TEST(WildcardMatch, RangesCompareAsSignedBytes) {
    // "\xE4" is a-umlaut: 0xE4 is negative as a signed byte.
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"z", "[a-]", true},      {"\xE4", "[a-]", false},     {"\xE4", "[\x80-a]", true},
        {"b", "[\x80-a]", false}, {"\xE4", "[a-\xFF]", false}, {"\xE4", "[\xE0-\xEF]", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.text, c.pattern, false) != nullptr, c.matches) << c.pattern;
}

TEST(UpperCaseInPlace, ShiftsTheWholeRowFrom0x60) {
    // Each byte from 0x60 to 0x7F loses 0x20, so '`' becomes '@', '{' becomes '[', '~' becomes '^'
    // and 0x7F becomes '_', while 0xE4 and '!' stay as they are.
    char text[] = "az`{~\x7f\xe4!";
    UpperCaseInPlace(text);
    EXPECT_STREQ(text, "AZ@[^_\xe4!");
}

TEST(FindPattern, ReportsOneBasedPositionAndLength) {
    struct Case {
        const char* text;
        const char* pattern;
        bool ignoreCase;
        // position counts from 1 and is 0 when nothing is found, and length is then 0 too. The
        // optional slash in "<[/|0-1][BI]>" makes the match 3 or 4 characters long, and "NAME:*"
        // found at 1 covers all 10 characters of its text.
        int32_t position;
        int32_t length;
    } cases[] = {
        {"xxabcxx", "ABC", true, 3, 3},
        {"xxabcxx", "ABC", false, 0, 0},
        {"ab12cd", "[0-9|1-]", false, 3, 2},
        {"abc", "x", false, 0, 0},
        {"", "*", false, 0, 0},
        {"Name: Anna", "NAME:*", true, 1, 10},
        {"Text <b>fett</B>", "<[/|0-1][BI]>", true, 6, 3},
        {"fett</i> normal", "<[/|0-1][BI]>", true, 5, 4},
    };
    for (const Case& c : cases) {
        // length starts at -1, so a miss must still write it.
        int32_t length = -1;
        // ignoreCase picks FindNoCase, which is why "xxabcxx" finds "ABC" at 3 while FindPattern
        // finds nothing.
        int32_t position = c.ignoreCase ? FindNoCase(c.text, c.pattern, length)
                                        : FindPattern(c.text, c.pattern, length);
        EXPECT_EQ(position, c.position) << c.text << " / " << c.pattern;
        EXPECT_EQ(length, c.length) << c.text << " / " << c.pattern;
    }
}
