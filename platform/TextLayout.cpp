/*
 * Works out where DrawText puts each line, drawing nothing. Accelerator marks are stripped first
 * unless DT_NOPREFIX is set. The stripped text is then cut into pieces, which are half-open index
 * ranges into it, at line breaks and by WrapParagraph. Each piece becomes a TextLine placed
 * lineHeight below the last and aligned in the rectangle. The width function is the only measure
 * used, and AcceleratorChar and IsAccel read a caption's marks directly without laying it out.
 */
#include "TextLayout.h"

#include <algorithm>

namespace {

// Text without its accelerator marks, and where the accelerator landed.
struct Unprefixed {
    AnsiString text;
    int underline = -1;
};

// Turns "&&" into "&" and drops each single "&". underline is the index, in the result, of the
// character after the mark, so "A&bc" gives "Abc" and 1. A "&" at the very end marks nothing.
Unprefixed RemovePrefix(std::string_view text) {
    Unprefixed out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out.text += '&';
                ++i;
                continue;
            }
            if (i + 1 < text.size())
                out.underline = static_cast<int>(out.text.size());
            continue;
        }
        out.text += text[i];
    }
    return out;
}

struct Piece {
    size_t begin; // in the unprefixed text
    size_t end;
};

// Splits one paragraph [begin, end) into lines no wider than maxWidth,
// breaking only at blanks. The blanks at a break belong to no line.
void WrapParagraph(const AnsiString& text, size_t begin, size_t end, int maxWidth,
                   const TextWidthFunction& width, std::vector<Piece>& lines) {
    auto measure = [&](size_t b, size_t e) {
        return width(std::string_view(text).substr(b, e - b));
    };
    size_t lineBegin = begin;
    size_t lineEnd = begin; // end of the last word on the line
    size_t pos = begin;
    // Leading blanks of the paragraph stay with its first word.
    while (pos < end && text[pos] == ' ')
        ++pos;
    bool lineHasWord = false;
    while (pos < end) {
        size_t wordEnd = pos;
        while (wordEnd < end && text[wordEnd] != ' ')
            ++wordEnd;
        // A line's first word never breaks, so a word wider than maxWidth stands alone. The test
        // runs from lineBegin to the new word's end, blanks included. At 10 pixels a character and
        // maxWidth 40, "aa bb" tests 50, ends the first line at 2 and starts the next at 3.
        if (lineHasWord && measure(lineBegin, wordEnd) > maxWidth) {
            lines.push_back({lineBegin, lineEnd});
            lineBegin = pos;
        }
        lineEnd = wordEnd;
        lineHasWord = true;
        pos = wordEnd;
        while (pos < end && text[pos] == ' ')
            ++pos;
    }
    // An empty paragraph also lands here and gives one empty piece, so a blank line keeps its
    // height.
    if (!lineHasWord)
        lineEnd = end; // a paragraph of blanks only
    lines.push_back({lineBegin, lineEnd});
}

} // namespace

TextLayout LayoutText(std::string_view input, const TRect& rect, unsigned flags,
                      const TextWidthFunction& width, int lineHeight) {
    TextLayout layout;
    layout.bounds = rect;

    Unprefixed source;
    if (flags & DT_NOPREFIX)
        source.text = AnsiString(input);
    else
        source = RemovePrefix(input);
    const AnsiString& text = source.text;

    std::vector<Piece> pieces;
    if (!text.empty()) {
        if (flags & DT_SINGLELINE) {
            pieces.push_back({0, text.size()});
        } else {
            size_t begin = 0;
            // i reaches text.size() so that the last paragraph closes too; a text ending in a line
            // break therefore ends with an empty line.
            for (size_t i = 0; i <= text.size(); ++i) {
                bool atEnd = i == text.size();
                if (!atEnd && text[i] != '\r' && text[i] != '\n')
                    continue;
                if (flags & DT_WORDBREAK)
                    WrapParagraph(text, begin, i, rect.Width(), width, pieces);
                else
                    pieces.push_back({begin, i});
                if (atEnd)
                    break;
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                begin = i + 1;
            }
        }
    }

    int top = rect.Top;
    int total = static_cast<int>(pieces.size()) * lineHeight;
    if ((flags & DT_SINGLELINE) && !pieces.empty()) {
        // A 20 pixel high rectangle with 13 pixel lines gives top = rect.Top + 3 after integer
        // halving.
        if (flags & DT_VCENTER)
            top = rect.Top + (rect.Height() - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            top = rect.Bottom - lineHeight;
    }

    int widest = 0;
    int y = top;
    for (const Piece& piece : pieces) {
        TextLine line;
        line.text = text.substr(piece.begin, piece.end - piece.begin);
        if (flags & DT_SINGLELINE)
            for (char& c : line.text)
                if (c == '\r' || c == '\n')
                    c = ' ';
        line.width = width(line.text);
        // The index in the stripped text is moved into the line that holds it. It is lost when it
        // falls in blanks dropped at a wrap or on a line break.
        if (source.underline >= 0 && static_cast<size_t>(source.underline) >= piece.begin &&
            static_cast<size_t>(source.underline) < piece.end)
            line.underline = source.underline - static_cast<int>(piece.begin);
        if (flags & DT_CENTER)
            line.x = rect.Left + (rect.Width() - line.width) / 2;
        else if (flags & DT_RIGHT)
            line.x = rect.Right - line.width;
        else
            line.x = rect.Left;
        line.y = y;
        y += lineHeight;
        widest = std::max(widest, line.width);
        layout.lines.push_back(std::move(line));
    }

    // The offset of a centred or bottom-aligned line counts too: with the figures above, 3 + 13 =
    // 16.
    layout.height = (top - rect.Top) + total;
    if (flags & DT_CALCRECT) {
        layout.bounds.Right = rect.Left + widest;
        layout.bounds.Bottom = rect.Top + total;
        layout.height = total;
    }
    return layout;
}

char AcceleratorChar(std::string_view caption) {
    // Stops before the last character, so a trailing "&" gives 0. The first single mark wins, so
    // "A&&B&c" gives 'c'.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return 0;
}

bool IsAccel(char typed, std::string_view caption) {
    char accel = AcceleratorChar(caption);
    if (accel == 0 || typed == 0)
        return false;
    return AnsiUpperCase(std::string_view(&typed, 1)) == AnsiUpperCase(std::string_view(&accel, 1));
}
