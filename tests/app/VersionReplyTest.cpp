// Reading the version text: lines, the published version and whether the
// running version agrees with it.

#include <gtest/gtest.h>
#include <vector>

#include "VersionReply.h"

namespace {

struct Case {
    AnsiString body;
    AnsiString running;
    bool hasLines;
    std::vector<AnsiString> lines;
    AnsiString latest;
    bool isCurrent;
};

TEST(VersionReplyTest, LinesLatestAndComparison) {
    const Case cases[] = {
        {"", "1.0.2.5", false, {}, "", false},
        {"Version:1.0.2.5", "1.0.2.5", false, {}, "", false},
        {"\n", "1.0.2.5", true, {""}, "", false},
        {"\r\n", "1.0.2.5", true, {""}, "", false},
        {"Version:1.0.2.5\r\n", "1.0.2.5", true, {"Version:1.0.2.5"}, "1.0.2.5", true},
        // Only a CR right before an LF goes.
        {"Version:1.0.2.5\r\na\rb\r\r\n\r",
         "1.0.2.5",
         true,
         {"Version:1.0.2.5", "a\rb\r"},
         "1.0.2.5",
         true},
        {"Version:1.0.2\n", "1.0.2.5", true, {"Version:1.0.2"}, "1.0.2", true},
        // A running version shorter than the published one is outdated.
        {"Version:1.0.2.5\n", "1.0.2", true, {"Version:1.0.2.5"}, "1.0.2.5", false},
        {"Version:1.0.2.5\n", "", true, {"Version:1.0.2.5"}, "1.0.2.5", false},
        {"Version:\n", "", true, {"Version:"}, "", true},
        {"Version:1.1\nA\n\nB", "1.0.2.5", true, {"Version:1.1", "A", ""}, "1.1", false},
        // An empty first line publishes no version. Texts longer than a
        // string keeps in itself, so that a look before the first byte
        // leaves the text's memory.
        {"\nVersion:1.0.2.5 (neu im Herbst)\n",
         "1.0.2.5",
         true,
         {"", "Version:1.0.2.5 (neu im Herbst)"},
         "",
         false},
        {"\r\nVersion:1.0.2.5 (neu im Herbst)\n",
         "1.0.2.5",
         true,
         {"", "Version:1.0.2.5 (neu im Herbst)"},
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const VersionReply reply = ReadVersionReply(c.body, c.running);
        EXPECT_EQ(reply.hasLines, c.hasLines);
        EXPECT_EQ(reply.lines, c.lines);
        EXPECT_EQ(reply.latest, c.latest);
        EXPECT_EQ(reply.isCurrent, c.isCurrent);
    }
}

} // namespace
