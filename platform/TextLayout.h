#pragma once
// Where the lines of a DrawText call go: line breaks, word wrap, alignment
// and the accelerator prefix. A pure function of the text, the rectangle,
// the flags and a way to measure, so every canvas lays text out alike.

#include <functional>
#include <string_view>
#include <vector>

#include "Ansi.h"
#include "Geometry.h"

// DrawText flags, with the values the drawing code is written with.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;

struct TextLine {
    AnsiString text; // as shown: accelerator marks removed
    int x = 0;
    int y = 0;
    int width = 0;
    int underline = -1; // index in text of the accelerator character, or -1
};

struct TextLayout {
    std::vector<TextLine> lines;
    // With DT_CALCRECT: the rectangle the text needs (left and top kept).
    // Otherwise the rectangle passed in.
    TRect bounds;
    int height = 0; // what DrawText returns
};

using TextWidthFunction = std::function<int(std::string_view)>;

// Lines are lineHeight apart. Without DT_SINGLELINE a CR LF, LF or CR starts
// a new line; with DT_WORDBREAK lines also break between words where the
// next word would pass the rectangle's right edge (a single word wider than
// the rectangle keeps its line). Vertical centring and bottom alignment
// apply to single-line text only. Unless DT_NOPREFIX, "&" marks the next
// character as the accelerator and "&&" stands for one "&". An empty text
// has no lines.
TextLayout LayoutText(std::string_view text, const TRect& rect, unsigned flags,
                      const TextWidthFunction& width, int lineHeight);

// The accelerator character of a caption ("&Ja" gives 'J'), 0 when it has
// none.
char AcceleratorChar(std::string_view caption);
// Whether a typed character selects the caption's accelerator, ignoring
// case.
bool IsAccel(char typed, std::string_view caption);
