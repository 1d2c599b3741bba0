#pragma once
// The words of a PDF file page by page, with their boxes in points from
// the top-left corner, as poppler's pdftotext -bbox finds them.

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// A word as pdftotext -bbox writes it, with its XML entities read back.
inline std::string unescapedWord(const std::string& word) {
    static const std::pair<std::string, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    for (size_t i = 0; i < word.size();) {
        bool entity = false;
        for (const auto& [name, c] : entities)
            if (word.compare(i, name.size(), name) == 0) {
                text += c;
                i += name.size();
                entity = true;
                break;
            }
        if (!entity)
            text += word[i++];
    }
    return text;
}

inline std::vector<std::vector<Word>> wordsByPage(const std::string& file) {
    const ToolResult result = runTool({"pdftotext", "-bbox", file, "-"});
    std::vector<std::vector<Word>> pages;
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*)</word>)re");
    std::istringstream lines(result.output);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (line.find("<page") != std::string::npos)
            pages.emplace_back();
        else if (std::regex_search(line, m, word) && !pages.empty())
            pages.back().push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                                    std::stod(m[4]), unescapedWord(m[5])});
    }
    return pages;
}
