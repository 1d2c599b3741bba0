#include <gtest/gtest.h>

#include "Ansi.h"

TEST(Ansi, Utf8RoundTripOfEveryByte) {
    AnsiString all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(Ansi, ConvertsTheHighRange) {
    struct Case {
        AnsiString ansi;
        std::string utf8;
    } cases[] = {
        {"\xE4\xF6\xFC\xDF", "äöüß"},
        {"\x80", "€"},
        {"\x84Gr\xFC\xDF Gott\x93", "„Grüß Gott“"},
        {"\x8A\x9E", "Šž"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    }
}

TEST(Ansi, UnmappableAndMalformedBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        AnsiString ansi;
    } cases[] = {
        {"a\xE2\x82", "a?"},         // truncated sequence
        {"\xC3\x28x", "?(x"},        // bad continuation
        {"\xF0\x9F\x90\xB4!", "?!"}, // a horse, not in Windows-1252
        {"\xCE\xA9", "?"},           // Greek Omega
        {"\xC0\x80", "?"},           // overlong NUL
        {"\xFF", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

// A name from the file system is kept only when the way back gives the
// very same bytes; a "?" in its place would name another file.
TEST(Ansi, HeldPathKeepsOnlyNamesThatComeBackUnchanged) {
    struct Case {
        std::string system;
        std::optional<AnsiString> held;
    } cases[] = {
        {"/home/j\xC3\xBCrg/Preis 5 \xE2\x82\xAC", "/home/j\xFCrg/Preis 5 \x80"},
        {"/tmp/Gru\xC3\x9F?", "/tmp/Gru\xDF?"},              // a "?" of its own stays
        {"/tmp/\xC5\x81\xC3\xB3\x64\xC5\xBA", std::nullopt}, // "Łódź"
        {"/tmp/K\xF6nner", std::nullopt},                    // no UTF-8
        {"/tmp/a\xE2\x82", std::nullopt},                    // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeldPath(c.system), c.held) << c.system;
        if (c.held) {
            EXPECT_EQ(SystemPath(*c.held), c.system);
        }
    }
}

TEST(Ansi, OneBasedHelpers) {
    EXPECT_EQ(AnsiPos("b", "abcb"), 2);
    EXPECT_EQ(AnsiPos("x", "abc"), 0);
    EXPECT_EQ(AnsiPos("", "abc"), 0);
    EXPECT_EQ(SubString("Posten", 1, 3), "Pos");
    EXPECT_EQ(SubString("Posten", 4, 100), "ten");
    EXPECT_EQ(SubString("Posten", 0, 2), "P");
    EXPECT_EQ(SubString("Posten", 7, 1), "");
    EXPECT_EQ(SubString("Posten", 2, 0), "");
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(AnsiUpperCase("gr\xfc\xdf"
                            "e"),
              "GR\xdc\xdf"
              "E");
    EXPECT_EQ(AnsiLowerCase("\xc4RGER"), "\xe4rger");
}
