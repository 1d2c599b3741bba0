#pragma once
// A Perl-compatible regular expression (PCRE2, bytes, no UTF) that finds all
// matches in a subject and hands them back as a DataStore tree:
//
//   array, element k = match k in subject order, a collection of
//     "START"  dsInt    1-based position of the match
//     "LENGTH" dsInt    its length
//     "DATA"   dsString the matched text
//     "REF"    dsArray  (only with groups) element i = group i, a collection
//                       of "START", "LENGTH", "DATA"; a group that did not
//                       take part has 0, 0 and "".
//
// Matching raises Exception "RegEx Matching error <code>" for engine failures
// (a pattern that runs too long included) and "RegEx ovector only has room
// for 19 captured substrings" when a match has more groups.

#include <cstdint>

#include "Ansi.h"
#include "Dstore.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

class Regex {
public:
    Regex();
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Compiles pattern with PCRE2 compile options; true when it is usable.
    // The same text again keeps the earlier compilation, whatever options.
    bool SetPattern(const AnsiString& pattern, int options);

    // Fills result (reset first) or, when it is null, a new root "Regex" that
    // the caller owns, and returns it; nullptr when the pattern is not valid.
    DataStore* Match(const AnsiString& subject, bool withGroups, DataStore* result = nullptr);

    // The subject with every match of the tree replaced by the template's
    // expansion. In the template "{...}" is a group reference: an optional
    // case letter (c/C capitalise, l/L lower, u/U upper), then "n" (group n),
    // "-m" (groups 1..m), "n-" (n..last) or "n-m"; group 0 is the whole
    // match. A malformed range makes the result "".
    AnsiString Substitute(DataStore* matches, const AnsiString& subject, const AnsiString& templ);

    // Reads a decimal group number at p; returns the position after it.
    static const char* ParseDigits(const char* p, uint32_t& value);

    const AnsiString& Pattern() const { return pattern_; }
    bool IsValid() const { return valid_; }
    const AnsiString& ErrorText() const { return errorText_; }
    int32_t ErrorOffset() const { return errorOffset_; }

private:
    AnsiString pattern_;
    bool valid_ = false;
    AnsiString errorText_;
    int32_t errorOffset_ = 0;
    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_match_data_8* matchData_ = nullptr;
    pcre2_real_match_context_8* context_ = nullptr;
};
