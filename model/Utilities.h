#pragma once
// Small text helpers shared by the option tree, the mail sender, the update
// check and the post sheet. Texts are Windows-1252 bytes; everything here is
// case-sensitive unless its name says otherwise.

#include <cstdint>

#include "Ansi.h"

// head = the text before the first c, rest = the text after it; without a c
// head is the whole text and rest is empty.
void SplitAtChar(const AnsiString& text, char c, AnsiString& head, AnsiString& rest);

// n == 0: a and b are equal. n < 0: b begins with a. n > 0: the first n
// characters agree (a shorter a and b must end at the same place).
bool StrNEqual(const char* a, const char* b, int32_t n);

// Reads the run of decimal digits at p into value (0 when there is none) and
// returns the position after the run. A run beyond 32 bits saturates at
// UINT32_MAX.
const char* ParseDigits(const char* p, uint32_t& value);

// Matches pattern against text from its start. Returns the position in text
// after the matched part, or nullptr when it does not match. Without partial
// the whole text must match.
//
// Pattern language: "?" any one character, "*" any run, "\c" the character c
// literally, "[set]" one character of the set ("[^set]" one not in it), where
// the set lists characters and ranges "a-z" ("x-" = x and everything above;
// characters compare as signed bytes). "[set|count]" a run whose length the
// count allows: "n", "n-m", "n-" or "-m". "[set|count|tail]" such a run
// followed by text matching the pattern tail when the run is not empty. The
// run is greedy and never gives characters back.
const char* WildcardMatch(const char* text, const char* pattern, bool partial);

// Maps the codes 0x60..0x7F down by 0x20 (a-z to A-Z); bytes from 0x80 up
// stay as they are.
void UpperCaseInPlace(char* s);

// 1-based position of the first match of pattern (a partial WildcardMatch)
// in text, with its length; 0 and length 0 when there is none.
int32_t FindPattern(const char* text, const char* pattern, int32_t& length);

// FindPattern on an upper-cased copy of text; the pattern is taken as it is,
// so callers write it in upper case.
int32_t FindNoCase(const char* text, const char* pattern, int32_t& length);
