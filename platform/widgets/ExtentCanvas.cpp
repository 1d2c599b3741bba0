#include "ExtentCanvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>

#include "QtAnsi.h"

ExtentCanvas::ExtentCanvas() : QtCanvas(painter) {}

void ExtentCanvas::Draw(int x, int, const TBitmap& bitmap) {
    if (!bitmap.Empty())
        Reach(x + bitmap.Width());
}

void ExtentCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    if (!bitmap.Empty() && !rect.IsEmpty())
        Reach(rect.Right);
}

void ExtentCanvas::DrawTextLine(const TextLine& line, int, const TRect* clip) {
    if (line.text.empty())
        return;
    const int right = line.x + line.width;
    Reach(clip ? std::min(right, clip->Right) : right);
}

namespace {

// Fonts that differ only in colour measure alike; the name, the longest
// field, is compared last.
bool measuresAlike(const TFont& a, const TFont& b) {
    return a.Height == b.Height && a.Style == b.Style && a.PixelsPerInch == b.PixelsPerInch &&
           a.Name == b.Name;
}

} // namespace

ExtentCanvas::Advances& ExtentCanvas::AdvancesOf(const TFont& font) {
    // A row sets a few fonts over and over, each for several texts.
    if (last_ < advances_.size() && measuresAlike(advances_[last_].font, font))
        return advances_[last_];
    for (last_ = 0; last_ < advances_.size(); ++last_)
        if (measuresAlike(advances_[last_].font, font))
            return advances_[last_];
    Advances& a = advances_.emplace_back();
    a.font = font;
    a.widths.fill(-1);
    return a;
}

int ExtentCanvas::TextWidth(const AnsiString& text) {
    Advances& a = AdvancesOf(Font);
    std::optional<QFontMetricsF> metrics;
    double width = 0;
    for (char c : text) {
        double& advance = a.widths[static_cast<unsigned char>(c)];
        if (advance < 0) {
            if (!metrics)
                metrics.emplace(ToQFont(Font, nullptr));
            advance = metrics->horizontalAdvance(ToQString(AnsiString(1, c)));
        }
        width += advance;
    }
    // Rounded up: a row measured a pixel too wide is still seen whole.
    return static_cast<int>(std::ceil(width));
}

int ExtentCanvas::TextHeight(const AnsiString&) {
    Advances& a = AdvancesOf(Font);
    if (a.height < 0)
        a.height = QFontMetrics(ToQFont(Font, nullptr)).height();
    return a.height;
}
