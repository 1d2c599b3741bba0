#pragma once
// Reading the update server's version text. Its first line is an
// 8-character prefix and the published version; the rest is only shown.

#include <vector>

#include "Ansi.h"

struct VersionReply {
    // False when the text holds no line feed, so no line at all.
    bool hasLines = false;
    // Every piece of the text that an LF ends, without the LF and a CR
    // before it; text after the last LF is dropped.
    std::vector<AnsiString> lines;
    // The first line without its first 8 characters.
    AnsiString latest;
    // Whether running agrees with latest over latest's length.
    bool isCurrent = false;
};

VersionReply ReadVersionReply(const AnsiString& body, const AnsiString& running);
