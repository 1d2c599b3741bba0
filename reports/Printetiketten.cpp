#include "Printetiketten.h"

#include <algorithm>
#include <cmath>

#include "ReportData.h"
#include "ShortenedText.h"
#include "TextMeasure.h"

namespace {

// Whole labels that fit; sizes and offsets from the settings may be any
// number, and a count below 0 or beyond any sheet means none or many.
int wholeCount(double value) {
    if (!(value > 0))
        return 0;
    return static_cast<int>(std::min(value, 100000.0));
}

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A line too wide for its label keeps this many units from the label's
// edges, clear of its frame and of the cut of the sheet...
constexpr double kLabelMargin = 2;
// ...and is made smaller down to this part of the labels' font, as small
// as an address can still be read from an envelope, before it loses its
// end: a whole address is worth more than an even look.
constexpr double kLabelMinSize = 0.6;

// Draws a label whose block of lines, centred, would reach past one of its
// edges: each line wider than the label's inside is fitted into it, every
// line keeps its baseline, and the block is centred anew on the inside.
// The canvas's font is left at the labels' own height, nominal.
void drawFittedLabel(Canvas& c, const AnsiString* const (&lines)[3], const TRect& label, int centre,
                     int top, int nominal, double scale) {
    const int margin = static_cast<int>(kLabelMargin * scale);
    const double room = label.Right - label.Left - 2 * margin;
    const int smallest = std::max(1, static_cast<int>(nominal * kLabelMinSize));
    AnsiString texts[3];
    int heights[3];
    int widths[3];
    int widest = 0;
    for (int i = 0; i < 3; ++i) {
        c.Font.Height = nominal;
        widths[i] = c.TextWidth(*lines[i]);
        texts[i] = widths[i] > room ? ShrinkTextInto(c, *lines[i], room, smallest, true, widths[i])
                                    : *lines[i];
        heights[i] = c.Font.Height;
        // Not even the ellipsis fits on a preview too small to show a
        // letter: nothing rather than ink on the neighbouring label.
        if (widths[i] > room) {
            texts[i].clear();
            widths[i] = 0;
        }
        widest = std::max(widest, widths[i]);
    }
    const int left =
        std::max(label.Left + margin, std::min(centre - widest / 2, label.Right - margin - widest));
    for (int i = 0; i < 3; ++i) {
        c.Font.Height = heights[i];
        // A smaller line stands on the baseline of the labels' font.
        const auto lineTop = static_cast<int>(top + 10 * i * scale);
        c.TextOut(left, lineTop + static_cast<int>((nominal - heights[i]) * kArialAscentPerCell),
                  texts[i]);
    }
    c.Font.Height = nominal;
}

} // namespace

LabelGrid ComputeLabelGrid(double offsetX, double offsetY, double sizeX, double sizeY) {
    const double k = kUnitsPerCm;
    const double top = std::trunc(std::clamp(offsetY * k, -1e9, 1e9));
    return {wholeCount((400 - offsetX * k) / (sizeX * k)), wholeCount((565 - top) / (sizeY * k))};
}

CPrintEtiketten::CPrintEtiketten(StarterListe* patrols) : patrols_(patrols) {
    grid_ = ComputeLabelGrid(offsetX_, offsetY_, sizeX_, sizeY_);
}

void CPrintEtiketten::SetLayout(double offsetX, double offsetY, double sizeX, double sizeY,
                                bool bothRiders, int firstLabel, bool frame) {
    offsetX_ = finiteOr(offsetX, 0.0);
    offsetY_ = finiteOr(offsetY, 0.0);
    sizeX_ = sizeX >= 1.0 && std::isfinite(sizeX) ? sizeX : 1.0;
    sizeY_ = sizeY >= 1.0 && std::isfinite(sizeY) ? sizeY : 1.0;
    bothRiders_ = bothRiders;
    frame_ = frame;
    grid_ = ComputeLabelGrid(offsetX_, offsetY_, sizeX_, sizeY_);
    firstLabel_ = std::max(1, std::min(firstLabel, grid_.PerSheet()));
}

double CPrintEtiketten::GetScale(int) {
    return physWidth_ * 0.0025;
}

int CPrintEtiketten::LabelCount() const {
    return patrols_->GetCount() * (bothRiders_ ? 2 : 1);
}

int CPrintEtiketten::GetPageCount() {
    grid_ = ComputeLabelGrid(offsetX_, offsetY_, sizeX_, sizeY_);
    const int perSheet = grid_.PerSheet();
    const int labels = LabelCount();
    // Not even one label fits while a size is being typed digit by digit.
    if (perSheet == 0 || labels == 0)
        pageCount_ = 0;
    else
        pageCount_ = (labels + firstLabel_ - 1 + perSheet - 1) / perSheet;
    return pageCount_;
}

int CPrintEtiketten::FirstLabelOfPage(int page) {
    GetPageCount();
    if (page == 1)
        return 1;
    return (page - 1) * grid_.PerSheet() + 1 - (firstLabel_ - 1);
}

void CPrintEtiketten::PrintPage(int page, int width, int height, Canvas* canvas) {
    const DeviceCaps caps = canvas->GetDeviceCaps();
    logPixelsX_ = caps.dpiX;
    logPixelsY_ = caps.dpiY;
    physOffsetX_ = caps.offsetX;
    physOffsetY_ = caps.offsetY;
    physWidth_ = caps.physicalWidth ? caps.physicalWidth : width;
    physHeight_ = caps.physicalHeight ? caps.physicalHeight : height;
    page_ = page;
    const double scale = GetScale(width);

    const int first = FirstLabelOfPage(page);
    const int perSheet = grid_.PerSheet();
    if (first < 1 || perSheet == 0 || page < 1)
        return;
    int last = std::min(LabelCount(), first + perSheet - 1);
    if (page == 1)
        last = std::min(last, perSheet - firstLabel_ + 1);

    const std::vector<const StarterData*> patrols = FilteredPatrols(*patrols_);
    const double k = kUnitsPerCm;
    Canvas& c = *canvas;
    c.Brush.Style = bsClear;
    c.Font.Style = 0;
    const int nominal = static_cast<int>(10 * scale);
    c.Font.Height = nominal;
    for (int n = first; n <= last; ++n) {
        const int slot = (n + firstLabel_ - 2) % perSheet;
        const int row = slot / grid_.Columns;
        const int column = slot % grid_.Columns;
        const double x = std::trunc(std::trunc(column * sizeX_ * k) + offsetX_ * k);
        const double y = std::trunc(std::trunc(row * sizeY_ * k) + offsetY_ * k);
        TRect label;
        label.Left = static_cast<int>(x * scale - physOffsetX_);
        label.Top = static_cast<int>(y * scale - physOffsetY_);
        label.Right = static_cast<int>(label.Left + scale * sizeX_ * k);
        label.Bottom = static_cast<int>(label.Top + scale * sizeY_ * k);
        if (frame_) {
            c.Pen.Width = static_cast<int>(scale);
            c.Rectangle(label);
        }
        const int index = bothRiders_ ? (n + 1) / 2 : n;
        const int rider = bothRiders_ && n % 2 == 0 ? 1 : 0;
        const StarterData& patrol = *patrols[static_cast<size_t>(index - 1)];
        const AnsiString* const lines[] = {&patrol.Reiter[rider], &patrol.Strasse[rider],
                                           &patrol.Ort[rider]};
        int widest = 0;
        for (const AnsiString* line : lines)
            widest = std::max(widest, c.TextWidth(*line));
        const int centre = static_cast<int>((x + sizeX_ * k / 2) * scale - physOffsetX_);
        const int left = centre - widest / 2;
        const auto top = static_cast<int>((y + (sizeY_ * k - 30) / 2) * scale - physOffsetY_);
        if (left < label.Left || left + widest > label.Right) {
            drawFittedLabel(c, lines, label, centre, top, nominal, scale);
            continue;
        }
        c.TextOut(left, top, *lines[0]);
        c.TextOut(left, static_cast<int>(top + 10 * scale), *lines[1]);
        c.TextOut(left, static_cast<int>(top + 20 * scale), *lines[2]);
    }
}
