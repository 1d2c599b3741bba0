#pragma once
// An ordered list of lines, as memos and list editors hold them. Its whole
// text joins the lines, each followed by CR LF; setting the text splits at
// CR LF, LF or a lone CR.

#include <string_view>
#include <vector>

#include "Ansi.h"
#include "Exceptions.h"

class StringList {
public:
    StringList() = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    // 0-based, as the class library's string lists are.
    const AnsiString& operator[](int index) const { return lines_.at(static_cast<size_t>(index)); }
    AnsiString& operator[](int index) { return lines_.at(static_cast<size_t>(index)); }

    void Add(AnsiString line) { lines_.push_back(std::move(line)); }
    void Insert(int index, AnsiString line);
    void Delete(int index);
    void Clear() { lines_.clear(); }
    // Index of the first line equal to text, ignoring case; -1 when none.
    int IndexOf(std::string_view text) const;

    AnsiString Text() const;
    void SetText(std::string_view text);

    const std::vector<AnsiString>& Lines() const { return lines_; }
    bool operator==(const StringList&) const = default;

private:
    std::vector<AnsiString> lines_;
};

// The two text operations on their own, for code that keeps plain vectors.
AnsiString JoinLines(const std::vector<AnsiString>& lines);
std::vector<AnsiString> SplitLines(std::string_view text);
