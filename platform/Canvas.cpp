/*
 * Rounds a*b/c for font-size conversions and carries the non-virtual half of Canvas: LineTo and
 * TextOut track the pen position around the virtual DrawLine and DrawTextLine, and DrawText lays
 * text out with LayoutText using this canvas's own TextWidth.
 */
#include "Canvas.h"

#include <cstdlib>

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    // The 64-bit product cannot overflow; adding half of |c| before dividing rounds half away from
    // zero, so MulDiv(-11, 72, 96) gives (792 + 48) / 96 = 8, then -8.
    long long product = static_cast<long long>(a) * b;
    long long half = std::llabs(static_cast<long long>(c)) / 2;
    bool negative = (product < 0) != (c < 0);
    long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int TFont::Size() const {
    // The default Height of -11 at 96 dpi gives 8 points; SetSize(8) gives back -11.
    return -MulDiv(Height, 72, PixelsPerInch);
}

void TFont::SetSize(int points) {
    Height = -MulDiv(points, PixelsPerInch, 72);
}

void Canvas::LineTo(int x, int y) {
    DrawLine(penPos_, {x, y});
    penPos_ = {x, y};
}

void Canvas::TextOut(int x, int y, const AnsiString& text) {
    TextLine line;
    line.text = text;
    line.x = x;
    line.y = y;
    line.width = TextWidth(text);
    // Passing a null clip means TextOut is never clipped.
    DrawTextLine(line, TextHeight(text), nullptr);
    penPos_ = {x + line.width, y};
}

int Canvas::DrawText(const AnsiString& text, TRect& rect, unsigned flags) {
    int lineHeight = TextHeight(text);
    TextLayout layout = LayoutText(
        text, rect, flags, [this](std::string_view s) { return TextWidth(AnsiString(s)); },
        lineHeight);
    // With DT_CALCRECT the function returns before any line is drawn.
    if (flags & DT_CALCRECT) {
        rect = layout.bounds;
        return layout.height;
    }
    const TRect* clip = (flags & DT_NOCLIP) ? nullptr : &rect;
    for (const TextLine& line : layout.lines)
        DrawTextLine(line, lineHeight, clip);
    return layout.height;
}
