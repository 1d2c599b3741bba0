// How the caption looks: every shade comes from one brightness curve; the
// caption band and the tab are drawn off screen and copied in one step,
// the tab only when its colour or height changed.

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "QtCanvas.h"
#include "Sawfishcaption.h"
#include "Shading.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kButtonFace = 0xF5F5F5;
constexpr int kTabWidth = 100;
constexpr int kBeadSize = 7;
// Top left corners of the beads on the tab.
constexpr TPoint kBeads[] = {{5, 0},  {10, 5},  {15, 10}, {20, 15},
                             {20, 5}, {25, 10}, {30, 15}, {40, 15}};

// How far right of the tab's left edge its beads reach.
constexpr int beadsReach() {
    int reach = 0;
    for (TPoint b : kBeads)
        reach = std::max(reach, b.x + kBeadSize);
    return reach;
}

// The title starts right of the icon, the tab a little after the title.
int titleLeft(const CaptionMetrics& m) {
    return m.FrameX + m.SmallIconX + 5;
}
int tabLeft(const CaptionMetrics& m, int titleWidth) {
    return m.FrameX + m.SmallIconX + titleWidth + 10;
}

// Pixels x1..x2 of row y, both included.
void rowLine(Canvas& canvas, int x1, int x2, int y, TColor color) {
    if (x2 < x1)
        return;
    canvas.Pen.Color = color;
    canvas.MoveTo(x1, y);
    canvas.LineTo(x2 + 1, y);
}

TColor blend(TColor a, TColor b, int k, int steps) {
    auto channel = [&](int shift) -> TColor {
        int ca = static_cast<int>((a >> shift) & 0xFF);
        int cb = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<TColor>(ca + k * (cb - ca) / steps) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Blends the pixels from (x, y) to (x + steps dx, y + steps dy).
void blendRun(Canvas& canvas, int x, int y, int dx, int dy, int steps) {
    TColor a = canvas.GetPixel(x, y);
    TColor b = canvas.GetPixel(x + steps * dx, y + steps * dy);
    if (a == clNone || b == clNone)
        return;
    for (int k = 1; k <= steps; ++k)
        canvas.SetPixel(x + k * dx, y + k * dy, blend(a, b, k, steps));
}

} // namespace

QFont CaptionFont() {
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

int CaptionWidthFor(const QString& title, const CaptionMetrics& metrics,
                    const CaptionButtonRow& buttons) {
    int buttonsReach = 0;
    for (const CaptionButton& button : buttons.Slots)
        if (button.Visible)
            buttonsReach = std::max(buttonsReach, button.Distance);
    const int titleWidth = QFontMetrics(CaptionFont()).horizontalAdvance(title);
    return tabLeft(metrics, titleWidth) + beadsReach() + 2 + buttonsReach + metrics.FrameX;
}

CaptionColors CaptionColorsOf(const QPalette& palette) {
    CaptionColors c;
    c.Active = FromQColor(palette.color(QPalette::Active, QPalette::Highlight));
    c.ActiveText = FromQColor(palette.color(QPalette::Active, QPalette::HighlightedText));
    c.Inactive = FromQColor(palette.color(QPalette::Active, QPalette::Dark));
    c.InactiveText = FromQColor(palette.color(QPalette::Active, QPalette::Light));
    return c;
}

TColor GetColor(TColor color, double x, double y) {
    double f = ShadeFactor(x);
    if (y >= 0)
        f *= ShadeFactor(y);
    auto channel = [&](int shift) -> TColor {
        double value = std::trunc(static_cast<double>((color >> shift) & 0xFF) * f);
        return static_cast<TColor>(std::clamp(value, 0.0, 255.0)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

void DrawSquare(Canvas& canvas, int x, int y, int n, TColor color, bool pressed) {
    // A single pixel has no shading to spread; it takes the light end.
    const double last = n > 1 ? n - 1 : 1;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            int si = pressed ? n - 1 - i : i;
            int sj = pressed ? n - 1 - j : j;
            canvas.SetPixel(x + i, y + j, GetColor(color, si / last, sj / last));
        }
}

void AntiAliasX(Canvas& canvas, int x1, int x2, int y) {
    blendRun(canvas, x1, y, 1, 0, x2 - x1);
}

void AntiAliasY(Canvas& canvas, int x, int y1, int y2) {
    blendRun(canvas, x, y1, 0, 1, y2 - y1);
}

void TSawfishCaption::PaintTab(int band) {
    tabBitmap_ = QImage(kTabWidth, band, QImage::Format_RGB32);
    tabBitmap_.fill(Qt::white);
    QPainter painter(&tabBitmap_);
    QtCanvas tab(painter);
    auto shade = [&](TColor c, int j) { return GetColor(c, static_cast<double>(j) / band, -1); };
    for (int j = 1; j < band; ++j)
        rowLine(tab, 0, kTabWidth - 1, j, shade(kWhite, j));
    for (TPoint b : kBeads)
        DrawSquare(tab, b.x, b.y, kBeadSize, baseColor_, false);
    // The dark part reaches five pixels into the tab along the slant; the
    // passes below soften that edge and the beads beside it.
    for (int j = 1; j < band; ++j) {
        rowLine(tab, 0, j + 4, j, shade(baseColor_, j));
        AntiAliasX(tab, j - 1, j + 6, j);
    }
    for (int j = 1; j < band; ++j)
        AntiAliasY(tab, j + 3, std::max(j - 2, 1), std::min(j + 2, band - 1));
    for (int j = 1; j < band; ++j)
        AntiAliasX(tab, j - 1, j + 6, j);
    for (int j = 1; j < band; ++j) {
        int top = std::max(j - 1, 1);
        int bottom = std::min(j + 1, band - 1);
        AntiAliasY(tab, j + 3, top, bottom);
        AntiAliasY(tab, j + 2, top, bottom);
    }
}

void TSawfishCaption::PaintButtons(QtCanvas& canvas, int width) {
    for (int k = 0; k < CaptionSlotCount; ++k) {
        const CaptionButton& button = buttons_.Slots[static_cast<std::size_t>(k)];
        if (!button.Visible)
            continue;
        TRect r = CaptionButtonRect(k, width, metrics_, buttons_);
        const int l = r.Left;
        const int t = r.Top;
        bool lit = (k == csRollUp && rolledUp_) || (k == csStayOnTop && stayOnTop_);
        TColor face = lit ? baseColor_ : kButtonFace;
        DrawSquare(canvas, l, t, buttons_.Size, face, button.Pressed);
        canvas.Pen.Color = lit ? kWhite : clBlack;
        auto line = [&](std::initializer_list<TPoint> points) {
            auto p = points.begin();
            canvas.MoveTo(l + p->x, t + p->y);
            for (++p; p != points.end(); ++p)
                canvas.LineTo(l + p->x, t + p->y);
        };
        switch (k) {
        case csClose:
            line({{3, 3}, {11, 11}});
            line({{3, 4}, {10, 11}});
            line({{4, 3}, {11, 10}});
            line({{3, 10}, {11, 2}});
            line({{3, 9}, {10, 2}});
            line({{4, 10}, {11, 3}});
            break;
        case csMaximize:
            line({{3, 3}, {10, 3}, {10, 10}, {3, 10}, {3, 4}, {11, 4}});
            break;
        case csMinimize:
            line({{3, 10}, {11, 10}});
            line({{3, 9}, {11, 9}});
            break;
        case csRollUp:
            line({{3, 3}, {11, 3}});
            line({{3, 4}, {11, 4}});
            break;
        case csStayOnTop:
            line({{5, 5}, {8, 5}, {8, 8}, {5, 8}, {5, 5}});
            break;
        case csHelp: {
            QPainter& p = canvas.Painter();
            p.setFont(CaptionFont());
            p.setPen(Qt::black);
            p.drawText(QPoint(l + 3, t + QFontMetrics(p.font()).ascent()), QStringLiteral("?"));
            break;
        }
        default:
            break;
        }
    }
}

void TSawfishCaption::DrawCaption(QPainter& painter) {
    if (!window_)
        return;
    const CaptionMetrics& m = metrics_;
    const int w = window_->width();
    const int h = window_->height();
    const int band = m.Band();
    if (w <= 0 || h <= 0 || band <= 0)
        return;
    if (captionBitmap_.size() != QSize(w, band)) {
        captionBitmap_ = QImage(w, band, QImage::Format_RGB32);
        captionBitmap_.fill(Qt::white);
    }
    baseColor_ = active_ ? colors_.Active : colors_.Inactive;
    const QFont font = CaptionFont();
    const QFontMetrics fm(font);
    const QString title = window_->windowTitle();
    const int th = fm.height();
    const int tw = fm.horizontalAdvance(title);
    const int titleEnd = tabLeft(m, tw);
    const int stripeX = std::min(titleEnd + h / 2, w - 20);
    auto shadeX = [&](TColor c, int i) {
        return GetColor(c, static_cast<double>(i) / (m.FrameX - 1), -1);
    };
    auto shadeY = [&](TColor c, int k) {
        return GetColor(c, static_cast<double>(k) / (m.FrameY - 1), -1);
    };

    QtCanvas window(painter, window_->palette());
    for (int i = 1; i <= m.FrameX - 2; ++i) {
        window.Pen.Color = shadeX(baseColor_, i);
        window.MoveTo(i, 1);
        window.LineTo(i, h - 1);
        window.Pen.Color = shadeX(kWhite, i);
        window.MoveTo(w - m.FrameX + i, 1);
        window.LineTo(w - m.FrameX + i, h - 1);
    }

    {
        QPainter cp(&captionBitmap_);
        QtCanvas caption(cp, window_->palette());
        // One pixel further right on every row: the slanted edge.
        for (int j = 1; j < band; ++j) {
            double y = static_cast<double>(j) / band;
            rowLine(caption, 1, titleEnd + j - 1, j, GetColor(baseColor_, y, -1));
            rowLine(caption, titleEnd + j, w - 1, j, GetColor(kWhite, y, -1));
        }
        if (tabBitmap_.height() != band)
            PaintTab(band);
        cp.drawImage(titleEnd, 0, tabBitmap_);
        cp.setFont(font);
        cp.setPen(ToQColor(active_ ? colors_.ActiveText : colors_.InactiveText, QPalette()));
        cp.drawText(QRect(titleLeft(m), (m.Caption - th) / 2 + 2, tw + 1, th),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
        QIcon icon = window_->windowIcon();
        if (icon.isNull())
            icon = window_->style()->standardIcon(QStyle::SP_TitleBarMenuButton);
        icon.paint(&cp, QRect(m.FrameX, m.FrameY, m.SmallIconX, m.SmallIconY));
        PaintButtons(caption, w);
    }
    painter.drawImage(0, 0, captionBitmap_);

    // Four-pixel stripes below the tab.
    for (int k = 1; k <= m.FrameY - 2; ++k) {
        const int y = h - m.FrameY + k;
        const TColor a = shadeY(baseColor_, k);
        const TColor b = shadeY(kWhite, k);
        const int s = stripeX;
        rowLine(window, 1, s - 1, y, a);
        rowLine(window, s, s + 3, y, b);
        rowLine(window, s + 4, s + 7, y, a);
        rowLine(window, s + 8, s + 11, y, b);
        rowLine(window, s + 12, s + 15, y, a);
        rowLine(window, s + 16, w - 1, y, b);
    }

    window.Brush.Style = bsClear;
    window.Pen.Color = active_ ? clBlack : 0x808080;
    window.Rectangle(0, 0, w, h);
    window.Rectangle(m.FrameX - 1, band, w - m.FrameX + 1, h - m.FrameY + 1);
}
