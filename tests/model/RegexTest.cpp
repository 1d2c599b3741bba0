/*
 * Checks a PCRE2-based Regex wrapper from outside: SetPattern compiles and caches a pattern, Match
 * fills a DataStore array with one record per match, and Substitute rewrites a subject by
 * expanding a template for each recorded match. Each match record holds a 1-based START, a LENGTH
 * and the matched DATA. When groups are requested, it also holds a REF array with one such record
 * per capture group. The helpers in the anonymous namespace flatten these trees into Span vectors,
 * so that whole results compare with one EXPECT_EQ.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The width must be defined before pcre2.h is included, because the header picks its 8-bit API and
// the option and error constants used below from it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "Regex.h"

namespace {

// Has three groups: an optional minus, the integer digits, and the fraction digits after a dot or
// a comma.
const char* const kNumber = "^(-)?(\\d+)(?:(?:\\.|,)(\\d+))?$";

struct Span {
    int32_t start;
    int32_t length;
    std::string data;
    bool operator==(const Span&) const = default;
};

// Lets gtest print the spans of a failing comparison instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Span& s) {
    return os << "{" << s.start << ", " << s.length << ", \"" << s.data << "\"}";
}

Span spanOf(DataStore* node) {
    return {node->Get("START")->IntCell(), node->Get("LENGTH")->IntCell(),
            node->Get("DATA")->StringCell()};
}

std::vector<Span> matchesOf(DataStore& tree) {
    std::vector<Span> spans;
    // DataStore arrays are indexed from 1 up to ArrayCount inclusive.
    for (int32_t k = 1; k <= tree.ArrayCount(); ++k)
        spans.push_back(spanOf(tree.Item(k)));
    return spans;
}

// Takes the 1-based match number and reads that match's REF array.
std::vector<Span> groupsOf(DataStore& tree, int32_t match) {
    DataStore* refs = tree.Item(match)->Get("REF");
    std::vector<Span> spans;
    for (int32_t i = 1; i <= refs->ArrayCount(); ++i)
        spans.push_back(spanOf(refs->Item(i)));
    return spans;
}

} // namespace

TEST(Regex, NumberPatternRecordsMatchAndGroups) {
    Regex regex;
    ASSERT_TRUE(regex.SetPattern(kNumber, 0));
    DataStore tree;
    ASSERT_EQ(regex.Match("12", true, &tree), &tree);
    EXPECT_EQ(matchesOf(tree), (std::vector<Span>{{1, 2, "12"}}));
    // The sign did not take part; the fraction group is absent altogether.
    EXPECT_EQ(groupsOf(tree, 1), (std::vector<Span>{{0, 0, ""}, {1, 2, "12"}}));

    regex.Match("-3,5", true, &tree);
    EXPECT_EQ(groupsOf(tree, 1), (std::vector<Span>{{1, 1, "-"}, {2, 1, "3"}, {4, 1, "5"}}));

    regex.Match("-3,5", false, &tree);
    // With groups off, a match has no REF child, so Get returns nullptr.
    EXPECT_EQ(tree.Item(1)->Get("REF"), nullptr);
}

TEST(Regex, EmptyMatchesAdvanceThroughTheSubject) {
    Regex regex;
    ASSERT_TRUE(regex.SetPattern("a*", 0));
    DataStore tree;
    regex.Match("baa", false, &tree);
    // An empty match at 1 before "b" does not stop the scan: "aa" is found at 2, and an empty
    // match at 4 sits at the end of the subject.
    EXPECT_EQ(matchesOf(tree), (std::vector<Span>{{1, 0, ""}, {2, 2, "aa"}, {4, 0, ""}}));

    regex.Match("", false, &tree);
    EXPECT_EQ(matchesOf(tree), (std::vector<Span>{{1, 0, ""}}));
}

TEST(Regex, NoMatchGivesAnEmptyArrayAndTheResultIsReset) {
    Regex regex;
    ASSERT_TRUE(regex.SetPattern("x", 0));
    DataStore tree("Mine", dsCollection);
    tree.Use("Old", dsInt);
    ASSERT_EQ(regex.Match("abc", true, &tree), &tree);
    EXPECT_EQ(tree.Type(), dsArray);
    EXPECT_EQ(tree.ArrayCount(), 0);
    EXPECT_EQ(tree.Item(0)->AsInt(), 0);

    // With no tree given, Match allocates one named "Regex" that the caller owns.
    std::unique_ptr<DataStore> own(regex.Match("axbx", false));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Name, "Regex");
    EXPECT_EQ(matchesOf(*own), (std::vector<Span>{{2, 1, "x"}, {4, 1, "x"}}));
}

TEST(Regex, CompileFailuresAndTheCache) {
    Regex regex;
    EXPECT_FALSE(regex.SetPattern("(a", 0));
    EXPECT_FALSE(regex.IsValid());
    EXPECT_EQ(regex.ErrorText(), "missing closing parenthesis");
    // The offset 2 is the end of "(a", where the parenthesis was expected.
    EXPECT_EQ(regex.ErrorOffset(), 2);
    DataStore tree;
    // A pattern that failed to compile matches nothing and returns nullptr.
    EXPECT_EQ(regex.Match("a", true, &tree), nullptr);

    // Subjects are bytes: a pattern may not switch to UTF-8.
    EXPECT_FALSE(regex.SetPattern("(*UTF)a", 0));

    EXPECT_TRUE(regex.SetPattern("a", 0));
    EXPECT_EQ(regex.ErrorText(), "");
    EXPECT_EQ(regex.ErrorOffset(), 0);
    // The same text again keeps the first compilation, options and all.
    EXPECT_TRUE(regex.SetPattern("a", PCRE2_CASELESS));
    regex.Match("A", false, &tree);
    EXPECT_EQ(tree.ArrayCount(), 0);
}

TEST(Regex, EngineFailuresRaiseAndKeepEarlierMatches) {
    Regex regex;
    std::string groups;
    // This builds twenty groups, one more than the message says the ovector can hold.
    for (int i = 0; i < 20; ++i)
        groups += "(a)";
    ASSERT_TRUE(regex.SetPattern(groups, 0));
    DataStore tree;
    try {
        regex.Match(std::string(20, 'a'), true, &tree);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "RegEx ovector only has room for 19 captured substrings");
    }

    // Runaway backtracking stops at the match limit instead of hanging.
    ASSERT_TRUE(regex.SetPattern("x|(a|aa)+b", 0));
    std::string subject = "x" + std::string(60, 'a');
    try {
        regex.Match(subject, false, &tree);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "RegEx Matching error " + std::to_string(PCRE2_ERROR_MATCHLIMIT));
    }
    // The "x" at 1 was recorded before the later search hit the limit, and it survives the
    // exception.
    EXPECT_EQ(matchesOf(tree), (std::vector<Span>{{1, 1, "x"}}));
}

TEST(Regex, SubstituteExpandsGroupReferences) {
    Regex regex;
    ASSERT_TRUE(regex.SetPattern("(\\w+) (\\w+)", 0));
    DataStore tree;
    regex.Match("hANS mUSTER", true, &tree);
    struct Case {
        const char* templ;
        const char* result;
    } cases[] = {
        {"{2}, {1}", "mUSTER, hANS"},
        {"{-2}", "hANSmUSTER"},
        {"{1-}", "hANSmUSTER"},
        {"{2-2}", "mUSTER"},
        {"{2-1}", ""},
        {"{0}", "hANS mUSTER"},
        {"{}", "hANS mUSTER"},
        {"{9}", "mUSTER"}, // clamped to the last group
        {"{c1} {C2}", "Hans Muster"},
        {"{l1}{u2}", "hansMUSTER"},
        {"{1 and more}", "hANS"},
        {"<{1}", "<hANS"}, // an unclosed reference ends the template
        {"{1-x}", ""},
        {"a{-x}b", ""},
        {"plain", "plain"},
    };
    // The one match spans the whole subject, so each result is the template's expansion alone.
    for (const Case& c : cases)
        EXPECT_EQ(regex.Substitute(&tree, "hANS mUSTER", c.templ), c.result) << c.templ;
}

TEST(Regex, SubstituteReplacesEveryMatchInPlace) {
    Regex regex;
    ASSERT_TRUE(regex.SetPattern("(b)", 0));
    DataStore groups, plain;
    regex.Match("abc", true, &groups);
    regex.Match("abc", false, &plain);
    // Only the matched "b" is replaced, and the text around it is kept.
    EXPECT_EQ(regex.Substitute(&groups, "abc", "{u1}"), "aBc");
    // Without group records the reference falls back to the whole match.
    EXPECT_EQ(regex.Substitute(&plain, "abc", "{u1}"), "aBc");

    ASSERT_TRUE(regex.SetPattern("\\d+", 0));
    DataStore numbers;
    regex.Match("a1b22c", false, &numbers);
    EXPECT_EQ(regex.Substitute(&numbers, "a1b22c", "<{0}>"), "a<1>b<22>c");

    // An empty subject takes the expansion alone: how numbers are normalised.
    ASSERT_TRUE(regex.SetPattern(kNumber, 0));
    DataStore number;
    regex.Match("-3,25", true, &number);
    // The groups here are "-", "3" and "25": {1-2} joins the first two into "-3", the dot is
    // literal, and {3} adds "25".
    EXPECT_EQ(regex.Substitute(&number, "", "{1-2}.{3}"), "-3.25");
}
