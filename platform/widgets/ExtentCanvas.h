#pragma once
// A canvas that paints nothing and finds how far to the right the text
// and the pictures drawn on it reach, in the screen's fonts. Lines,
// rectangles and fills do not count: an owner-drawn row's ground and
// hatches span whatever room the row is given, so only its text and
// pictures say how wide it must be to be seen whole.

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

#include "QtCanvas.h"

namespace extent_canvas_detail {
// The painter must exist before the canvas that draws with it.
struct Device {
    Device() : image(1, 1, QImage::Format_RGB32), painter(&image) {}
    QImage image;
    QPainter painter;
};
} // namespace extent_canvas_detail

class ExtentCanvas : private extent_canvas_detail::Device, public QtCanvas {
public:
    ExtentCanvas();

    // The right edge of everything drawn so far; 0 before anything was.
    int Right() const { return right_; }

    void Rectangle(int, int, int, int) override {}
    using Canvas::Rectangle;
    void RoundRect(int, int, int, int, int, int) override {}
    void FillRect(const TRect&) override {}
    void DrawFocusRect(const TRect&) override {}
    // Characters' widths add up (the program's fonts are set without
    // kerning), so each is measured once per font: many rows measure fast.
    int TextWidth(const AnsiString& text) override;
    int TextHeight(const AnsiString& text) override;
    void Draw(int x, int y, const TBitmap& bitmap) override;
    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override;
    TColor GetPixel(int, int) override { return clNone; }
    void SetPixel(int, int, TColor) override {}

protected:
    void DrawLine(TPoint, TPoint) override {}
    void DrawTextLine(const TextLine& line, int lineHeight, const TRect* clip) override;

private:
    struct Advances {
        TFont font;
        std::array<double, 256> widths; // -1 until measured
        int height = -1;
    };
    Advances& AdvancesOf(const TFont& font);

    void Reach(int x) { right_ = std::max(right_, x); }

    int right_ = 0;
    std::vector<Advances> advances_;
    size_t last_ = 0; // where AdvancesOf found the last font
};
