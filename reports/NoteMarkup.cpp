/*
 * Splits note lines at their style tags and breaks them to a width. MarkupRuns cuts one line into
 * runs between tags and moves the style it is given past each tag. piecesOf turns the runs into
 * one measured piece per character, with each tag as a piece of no width. wrapLine fills output
 * lines word by word from those pieces. WrapMarkupLines passes a single style variable through all
 * lines in order, so each line starts in the style the last one left.
 */
#include "NoteMarkup.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "TextMeasure.h"
#include "Utilities.h"

std::vector<MarkupRun> MarkupRuns(const AnsiString& line, TFontStyles& style) {
    std::vector<MarkupRun> runs;
    const size_t size = std::strlen(line.c_str());
    size_t at = 0;
    while (at < size) {
        int32_t length = 0;
        // found is used as a one-based offset from at, with 0 meaning no tag; length receives the
        // tag's length. Example: in "ab<b>cd" found is 3, so tag is 2, the run is bytes 0 to 2,
        // the style turns bold, and at moves to 5.
        const int32_t found = FindNoCase(line.c_str() + at, "<[/|0-1][BI]>", length);
        const size_t tag = found ? at + static_cast<size_t>(found - 1) : size;
        if (tag > at)
            runs.push_back({at, tag, style});
        if (!found)
            break;
        AnsiString name = line.substr(tag, static_cast<size_t>(length));
        // Upper-casing lets "<b>" and "<B>" meet the same comparison.
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (name == "<B>")
            style |= fsBold;
        else if (name == "</B>")
            style &= ~static_cast<TFontStyles>(fsBold);
        else if (name == "<I>")
            style |= fsItalic;
        else if (name == "</I>")
            style &= ~static_cast<TFontStyles>(fsItalic);
        at = tag + static_cast<size_t>(length);
    }
    return runs;
}

namespace {

// A character of a line with its width, or tags, which take no room.
struct Piece {
    size_t begin = 0;
    size_t end = 0;
    double width = 0;
    bool blank = false;
};

// The gaps between runs are the tags: pieces with no width that are not blank. A word's width is
// the sum of its single characters' widths.
std::vector<Piece> piecesOf(const AnsiString& line, TFontStyles& style, double cellHeight) {
    std::vector<Piece> pieces;
    const std::string_view text(line);
    size_t at = 0;
    for (const MarkupRun& run : MarkupRuns(line, style)) {
        if (run.begin > at)
            pieces.push_back({at, run.begin});
        for (size_t k = run.begin; k < run.end; ++k)
            pieces.push_back({k, k + 1, ArialTextWidth(text.substr(k, 1), run.style, cellHeight),
                              text[k] == ' '});
        at = run.end;
    }
    const size_t size = std::strlen(line.c_str());
    if (size > at)
        pieces.push_back({at, size});
    return pieces;
}

void wrapLine(const AnsiString& line, TFontStyles& style, double width, double cellHeight,
              std::vector<AnsiString>& wrapped) {
    const std::vector<Piece> pieces = piecesOf(line, style, cellHeight);
    AnsiString shown;
    double used = 0;
    bool hasText = false; // more than blanks and tags
    auto add = [&](const Piece& piece) {
        shown.append(line, piece.begin, piece.end - piece.begin);
        used += piece.width;
        hasText = hasText || (!piece.blank && piece.width > 0);
    };
    auto startLine = [&] {
        wrapped.push_back(std::move(shown));
        shown.clear();
        used = 0;
        hasText = false;
    };
    size_t i = 0;
    while (i < pieces.size()) {
        // The blanks before the next word, then the word up to the next blank.
        size_t wordBegin = i;
        double gap = 0;
        for (; wordBegin < pieces.size() && pieces[wordBegin].blank; ++wordBegin)
            gap += pieces[wordBegin].width;
        size_t wordEnd = wordBegin;
        double word = 0;
        for (; wordEnd < pieces.size() && !pieces[wordEnd].blank; ++wordEnd)
            word += pieces[wordEnd].width;

        // Example: width 10, used 8, gap 1, word 3. The total is 12, so a line that already holds
        // text is closed, its blanks dropped, and the word starts the next line at 3.
        if (used + gap + word <= width) {
            for (size_t k = i; k < wordBegin; ++k)
                add(pieces[k]);
        } else if (hasText && word > 0) {
            startLine();
        }
        // Otherwise the blanks would only push the word past the edge, or
        // stand there alone: they are left out.
        for (size_t k = wordBegin; k < wordEnd; ++k) {
            // A word longer than a line breaks where it reaches the edge.
            if (used > 0 && used + pieces[k].width > width)
                startLine();
            // The used > 0 test above lets a single character wider than the line go in alone,
            // instead of producing empty lines one after another.
            add(pieces[k]);
        }
        i = wordEnd;
    }
    wrapped.push_back(std::move(shown));
}

} // namespace

std::vector<AnsiString> WrapMarkupLines(const std::vector<AnsiString>& lines, double width,
                                        double cellHeight) {
    std::vector<AnsiString> wrapped;
    // The style advances in piecesOf, once per line before it is broken. The broken parts keep
    // their tags as text, and none is read twice.
    TFontStyles style = 0;
    for (const AnsiString& line : lines)
        wrapLine(line, style, width, cellHeight, wrapped);
    return wrapped;
}
