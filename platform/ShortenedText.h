#pragma once
// Texts that must keep to a room: what does not fit gives up its end for
// the ellipsis ("\x85" in Windows-1252; the canvas shows it as "…").

#include <cstddef>
#include <string_view>

#include "Ansi.h"

class Canvas;

inline constexpr char kEllipsis = '\x85';

// The longest start of text that fits with the ellipsis after it, as fits
// (a test of a candidate) tells; the ellipsis alone when none does. Blanks
// before the ellipsis go, and an ellipsis the text already ends with is
// not kept twice. fits must not pass a text after failing a shorter one.
// guess, the number of characters likely to stay, saves measuring: the
// search starts there instead of at the middle.
template <typename Fits>
AnsiString ShortenedText(const AnsiString& text, Fits fits, size_t guess = 0) {
    std::string_view base = text;
    if (!base.empty() && base.back() == kEllipsis)
        base.remove_suffix(1);
    // One buffer for every candidate: a long text is tried a few times.
    AnsiString candidate;
    candidate.reserve(base.size() + 1);
    auto cut = [&](size_t n) -> const AnsiString& {
        candidate.assign(base.substr(0, n));
        while (!candidate.empty() && candidate.back() == ' ')
            candidate.pop_back();
        candidate += kEllipsis;
        return candidate;
    };
    // The answer lies between a cut known to fit (good) and one known not
    // to (tooWide). From a guess, steps growing from one character find
    // two such cuts close to it; halving narrows them down to one.
    size_t good = 0, tooWide = base.size();
    if (guess > 0 && guess < tooWide) {
        if (fits(cut(guess))) {
            good = guess;
            for (size_t step = 1; good + step < tooWide; step *= 2) {
                if (!fits(cut(good + step))) {
                    tooWide = good + step;
                    break;
                }
                good += step;
            }
        } else {
            tooWide = guess;
            for (size_t step = 1; step < tooWide; step *= 2) {
                if (fits(cut(tooWide - step))) {
                    good = tooWide - step;
                    break;
                }
                tooWide -= step;
            }
        }
    }
    while (tooWide - good > 1) {
        const size_t n = good + (tooWide - good) / 2;
        (fits(cut(n)) ? good : tooWide) = n;
    }
    return cut(good);
}

// text as it fits into room pixels in the canvas's current font: as it is
// when it does (measured once), else shortened.
AnsiString FitText(Canvas& canvas, const AnsiString& text, int room);

// text fitted into room pixels as the reports fit a long name: the
// canvas's font made smaller first (its Height, a cell height, down to
// smallest pixels), then, where shorten allows, the text shortened. width
// comes in as the text's width in the font as set and goes out as the
// returned text's; the font is left at the height to draw it in.
AnsiString ShrinkTextInto(Canvas& canvas, const AnsiString& text, double room, int smallest,
                          bool shorten, int& width);
