/*
 * Converts between a list of lines and one block of text, with the list offering index-checked
 * insert and delete and a case-insensitive search. Joining puts CR LF after every line, and
 * splitting ignores a final break, so Text followed by SetText gives back the same lines. Example:
 * {"a", ""} becomes "a\r\n\r\n", which splits back into {"a", ""}.
 */
#include "StringList.h"

AnsiString JoinLines(const std::vector<AnsiString>& lines) {
    AnsiString text;
    for (const AnsiString& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<AnsiString> SplitLines(std::string_view text) {
    std::vector<AnsiString> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // CR LF counts as one break; LF CR counts as two. Example: "a\r\n\nb" gives "a", "", "b".
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // A final line break does not start another (empty) line.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

void StringList::Insert(int index, AnsiString line) {
    // Insert accepts index == Count, which appends. Delete requires index < Count.
    if (index < 0 || index > Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    lines_.insert(lines_.begin() + index, std::move(line));
}

void StringList::Delete(int index) {
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    lines_.erase(lines_.begin() + index);
}

int StringList::IndexOf(std::string_view text) const {
    // Compares upper-cased copies, converting every line again on each call.
    AnsiString wanted = AnsiUpperCase(text);
    for (int i = 0; i < Count(); ++i)
        if (AnsiUpperCase(lines_[static_cast<size_t>(i)]) == wanted)
            return i;
    return -1;
}

AnsiString StringList::Text() const {
    return JoinLines(lines_);
}

void StringList::SetText(std::string_view text) {
    lines_ = SplitLines(text);
}
