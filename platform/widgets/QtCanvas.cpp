#include "QtCanvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "QtAnsi.h"

namespace {

struct PaletteRole {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colours a palette has a role for; the rest keep their
// classic values.
constexpr PaletteRole paletteRoles[] = {
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {13, QPalette::Active, QPalette::Highlight},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText}, // highlight text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},        // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},     // info text
    {24, QPalette::Active, QPalette::ToolTipBase},     // info background
    {26, QPalette::Active, QPalette::Link},            // hot-tracked item
    {29, QPalette::Active, QPalette::Highlight},       // menu highlight
    {30, QPalette::Active, QPalette::Window},          // menu bar
};

// Faces the program asks for by their Windows names, and the installed
// fonts with the same metrics (or, for the old bitmap face, the closest
// look).
QString InstalledFace(const AnsiString& name) {
    AnsiString upper = AnsiUpperCase(name);
    if (upper == "ARIAL" || upper == "MS SANS SERIF" || upper == "HELVETICA" ||
        upper == "MICROSOFT SANS SERIF" || upper == "TAHOMA")
        return QStringLiteral("Liberation Sans");
    if (upper == "TIMES NEW ROMAN" || upper == "TIMES")
        return QStringLiteral("Liberation Serif");
    if (upper == "COURIER NEW" || upper == "COURIER")
        return QStringLiteral("Liberation Mono");
    return ToQString(name);
}

// Cell height (ascent + descent) per pixel of em size, per face and style.
double CellPerEm(const QFont& font) {
    static QHash<QString, double> cache;
    QString key = font.family() + QLatin1Char('/') + QString::number(font.bold()) +
                  QString::number(font.italic());
    auto it = cache.find(key);
    if (it != cache.end())
        return it.value();
    QFont probe(font);
    probe.setPixelSize(200);
    QFontMetricsF fm(probe);
    double ratio = (fm.ascent() + fm.descent()) / 200.0;
    if (!(ratio > 0.1))
        ratio = 1.0;
    cache.insert(key, ratio);
    return ratio;
}

// What makes two canvas fonts the same Qt font on a device.
struct FontKey {
    AnsiString name;
    int height;
    TFontStyles style;
    bool aliased;
    int dpi;
    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    size_t operator()(const FontKey& k) const {
        size_t h = std::hash<std::string>{}(k.name);
        for (int part : {k.height, static_cast<int>(k.style), static_cast<int>(k.aliased), k.dpi})
            h = h * 31 + static_cast<size_t>(part);
        return h;
    }
};

using FontCache =
    std::unordered_map<FontKey, std::shared_ptr<const QtCanvas::DeviceFont>, FontKeyHash>;

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

bool& fontCacheRegistered() {
    static bool registered = false;
    return registered;
}

// The fonts must go while the application's font database still exists.
void dropFonts() {
    fontCache().clear();
    fontCacheRegistered() = false;
}

// How a canvas lays a text out: on one line, trailing blanks counted in its
// width, as in QFontMetrics.
QTextOption lineOption(Qt::LayoutDirection direction) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    return option;
}

// Lays text out as the one line of layout.
QTextLine layOutLine(QTextLayout& layout, const QString& text) {
    layout.setText(text);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line;
}

constexpr std::string_view kFigureCharacters = "0123456789.:-,";

bool isFigureText(const AnsiString& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return kFigureCharacters.find(c) != std::string_view::npos;
    });
}

// The figures' glyphs, from a left-to-right line holding each figure next
// to each: a font that changes a figure by its neighbour (kerning,
// ligatures, another face for some) shows it there, and its figures are
// shaped as any text.
QtCanvas::FigureGlyphs figureGlyphs(const QFont& font) {
    QtCanvas::FigureGlyphs figures;
    QString pairs;
    for (char a : kFigureCharacters)
        for (char b : kFigureCharacters)
            pairs += QLatin1Char(a) + QString(QLatin1Char(b));
    QTextLayout layout;
    layout.setTextOption(lineOption(Qt::LeftToRight));
    layout.setCacheEnabled(true);
    layout.setFont(font);
    const QTextLine line = layOutLine(layout, pairs);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().flags() != QGlyphRun::GlyphRunFlags())
        return figures;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (glyphs.size() != pairs.size() || positions.size() != pairs.size() || positions[0].x() != 0)
        return figures;
    std::array<bool, 128> seen{};
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const auto c = static_cast<unsigned char>(pairs[i].toLatin1());
        const qreal next = i + 1 < pairs.size() ? positions[i + 1].x() : line.horizontalAdvance();
        const qreal advance = next - positions[i].x();
        if (positions[i].y() != positions[0].y())
            return figures;
        if (!seen[c]) {
            seen[c] = true;
            figures.glyph[c] = glyphs[i];
            figures.advance[c] = advance;
        } else if (figures.glyph[c] != glyphs[i] || figures.advance[c] != advance) {
            return figures;
        }
    }
    figures.baseline = positions[0].y();
    figures.ascent = line.ascent();
    figures.font = runs.front().rawFont();
    return figures;
}

std::shared_ptr<const QtCanvas::DeviceFont> deviceFont(const TFont& font, bool aliased,
                                                       const QPaintDevice* device) {
    const int dpi = device ? device->logicalDpiY() : 0;
    FontKey key{font.Name, font.Height, font.Style, aliased, dpi};
    FontCache& cache = fontCache();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    QFont q = ToQFont(font, device);
    if (aliased)
        q.setStyleStrategy(QFont::NoAntialias);
    // Resolved for the device once, so neither the metrics nor a layout
    // copies it for the device's resolution on every use.
    const QFont onDevice = device ? QFont(q, device) : q;
    const QFontMetrics metrics(onDevice);
    auto made = std::make_shared<const QtCanvas::DeviceFont>(
        QtCanvas::DeviceFont{onDevice, metrics, metrics.ascent(), metrics.height(),
                             (font.Style & (fsUnderline | fsStrikeOut)) != 0, std::nullopt});
    // The program uses a handful of fonts; a cache that grows past that is
    // started afresh (canvases keep the fonts they use).
    if (cache.size() >= 256)
        cache.clear();
    if (!fontCacheRegistered()) {
        qAddPostRoutine(dropFonts);
        fontCacheRegistered() = true;
    }
    cache.emplace(std::move(key), made);
    return made;
}

// Characters that QPainter draws in its own way (line breaks, tabs,
// controls): such texts take its path, glyphs could differ.
bool hasControlCharacter(const AnsiString& text) {
    for (unsigned char c : text) {
        const char32_t u = AnsiCharToUnicode(c);
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return true;
    }
    return false;
}

// The largest figures, in pixels of the device, set from their table.
constexpr qreal kMaxFigurePixels = 48;

// Keeps the painter's pen and brush through one drawing and gives them back
// when it goes.
class PenAndBrushKept {
public:
    explicit PenAndBrushKept(QPainter& painter)
        : painter_(painter), pen_(painter.pen()), brush_(painter.brush()) {}
    ~PenAndBrushKept() {
        painter_.setPen(pen_);
        painter_.setBrush(brush_);
    }
    PenAndBrushKept(const PenAndBrushKept&) = delete;
    PenAndBrushKept& operator=(const PenAndBrushKept&) = delete;

private:
    QPainter& painter_;
    QPen pen_;
    QBrush brush_;
};

Qt::PenStyle QtPenStyle(TPenStyle style) {
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    return styles[style];
}

} // namespace

TColor PaletteSysColor(int index, const QPalette& palette) {
    for (const PaletteRole& r : paletteRoles)
        if (r.index == index)
            return FromQColor(palette.color(r.group, r.role));
    return ClassicSysColor(index);
}

QColor ToQColor(TColor color, const QPalette& palette) {
    if (IsSystemColor(color))
        color = PaletteSysColor(SystemColorIndex(color), palette);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TColor FromQColor(const QColor& color) {
    return RgbColor(color.red(), color.green(), color.blue());
}

QFont ToQFont(const TFont& font, const QPaintDevice*) {
    QFont q(InstalledFace(font.Name));
    q.setBold(font.Style & fsBold);
    q.setItalic(font.Style & fsItalic);
    q.setUnderline(font.Style & fsUnderline);
    q.setStrikeOut(font.Style & fsStrikeOut);
    // Widths add up character by character, as the layout code assumes.
    q.setKerning(false);
    int pixels;
    if (font.Height < 0)
        pixels = -font.Height;
    else if (font.Height > 0)
        pixels = static_cast<int>(std::lround(font.Height / CellPerEm(q)));
    else
        pixels = -TFont().Height; // the default size
    // Pixel sizes count in the pixels of the device painted on.
    q.setPixelSize(std::max(pixels, 1));
    return q;
}

QImage ToQImage(const TBitmap& bitmap) {
    if (bitmap.Empty())
        return {};
    return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  bitmap.Width() * 4, QImage::Format_RGB32)
        .copy();
}

TBitmap FromQImage(const QImage& image) {
    TBitmap bitmap;
    if (image.isNull())
        return bitmap;
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    bitmap.SetSize(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        std::copy_n(line, rgb.width(), bitmap.Bits() + static_cast<size_t>(y) * rgb.width());
    }
    return bitmap;
}

QtCanvas::QtCanvas(QPainter& painter, std::optional<QPalette> palette)
    : painter_(painter), palette_(palette ? *palette : QGuiApplication::palette()) {
    // The pixel rules hold only for aliased drawing.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (QPaintDevice* device = painter_.device()) {
        caps_.width = device->width();
        caps_.height = device->height();
        caps_.dpiX = device->logicalDpiX();
        caps_.dpiY = device->logicalDpiY();
        caps_.physicalWidth = caps_.width;
        caps_.physicalHeight = caps_.height;
    }
    const QPaintEngine* engine = painter_.paintEngine();
    drawsGlyphs_ = engine && engine->type() == QPaintEngine::Raster;
    direction_ = painter_.layoutDirection();
    layout_.setTextOption(lineOption(direction_));
    // A line of figures alone runs left to right, whether the painter's
    // lines do or follow their text.
    setsFigures_ = painter_.layoutDirection() != Qt::RightToLeft;
    // The glyphs are taken from the layout after it was made.
    layout_.setCacheEnabled(true);
}

const QtCanvas::DeviceFont& QtCanvas::CurrentFont() {
    auto isFont = [this](const TFont& key) {
        return key.Height == Font.Height && key.Style == Font.Style && key.Name == Font.Name;
    };
    if (font_ && isFont(fontKey_))
        return *font_;
    // Texts mostly take turns in two fonts (a score and the result under
    // it): the one before is kept at hand.
    if (previousFont_ && isFont(previousKey_)) {
        std::swap(font_, previousFont_);
        std::swap(fontKey_, previousKey_);
        return *font_;
    }
    previousFont_ = std::move(font_);
    std::swap(previousKey_, fontKey_);
    font_ = deviceFont(Font, aliasedText_, painter_.device());
    fontKey_ = Font;
    return *font_;
}

size_t QtCanvas::ShapedKeyHash::operator()(const ShapedKey& key) const {
    return (std::hash<std::string_view>{}(key.text) * 31 + std::hash<const void*>{}(key.font)) *
               31 +
           static_cast<size_t>(key.direction);
}

QtCanvas::SharedShapes& QtCanvas::sharedShapes() {
    static SharedShapes shapes;
    return shapes;
}

size_t QtCanvas::SharedTextCount() {
    return sharedShapes().texts.size();
}

// The glyphs must go while the application's font database still exists.
void QtCanvas::dropShapes() {
    SharedShapes& shapes = sharedShapes();
    shapes.texts.clear();
    ++shapes.generation;
    shapes.registered = false;
}

const QtCanvas::ShapedText* QtCanvas::Shape(const AnsiString& text) {
    // Glyphs without smoothed edges are drawn otherwise from glyph runs
    // once they are large.
    if (!drawsGlyphs_ || aliasedText_)
        return nullptr;
    CurrentFont();
    if (last_ && lastFont_ == font_.get() && lastText_ == text &&
        (last_ == &figureText_ || lastGeneration_ == sharedShapes().generation))
        return last_;
    if (font_->decorated || hasControlCharacter(text))
        return nullptr;
    const FigureGlyphs* figures = FiguresFor(text);
    last_ = figures ? &SetFigures(*figures, text) : &ShapeInLayout(text);
    lastFont_ = font_.get();
    lastText_ = text;
    lastGeneration_ = sharedShapes().generation;
    return last_;
}

const QtCanvas::ShapedText& QtCanvas::ShapeInLayout(const AnsiString& text) {
    SharedShapes& shapes = sharedShapes();
    ShapedKey key{font_.get(), direction_, text};
    if (const auto found = shapes.texts.find(key); found != shapes.texts.end())
        return found->second;
    // Those shaped so far are let go and shaped again when met.
    if (shapes.texts.size() >= kMaxSharedTexts) {
        shapes.texts.clear();
        ++shapes.generation;
    }
    if (!shapes.registered) {
        qAddPostRoutine(dropShapes);
        shapes.registered = true;
    }
    ShapedText& shaped = shapes.texts.try_emplace(std::move(key)).first->second;
    // The key's font lives as long as the entry that holds it.
    shaped.font = font_;
    if (layoutFont_ != font_) {
        layout_.setFont(font_->font);
        layoutFont_ = font_;
    }
    const QTextLine line = layOutLine(layout_, ToQString(text));
    shaped.width = qRound(line.horizontalAdvance());
    shaped.ascent = line.ascent();
    shaped.glyphs = layout_.glyphRuns();
    return shaped;
}

const QtCanvas::FigureGlyphs* QtCanvas::FiguresFor(const AnsiString& text) const {
    if (!setsFigures_ || !isFigureText(text))
        return nullptr;
    // Only glyphs that Qt draws from its cache of glyph images: larger ones
    // it draws from their outlines, in a way that depends on what was done
    // in the font before, and they are best shaped as they always were.
    const qreal scale = std::sqrt(std::abs(painter_.deviceTransform().determinant()));
    if (font_->font.pixelSize() * scale > kMaxFigurePixels)
        return nullptr;
    if (!font_->figures)
        font_->figures = figureGlyphs(font_->font);
    return font_->figures->font.isValid() ? &*font_->figures : nullptr;
}

const QtCanvas::ShapedText& QtCanvas::SetFigures(const FigureGlyphs& figures,
                                                 const AnsiString& text) {
    ShapedText& shaped = figureText_;
    if (shaped.glyphs.isEmpty())
        shaped.glyphs.emplaceBack();
    QGlyphRun& run = shaped.glyphs.first();
    // The run lets go of the lists, so that they are filled where they are.
    run.setGlyphIndexes({});
    run.setPositions({});
    const auto n = static_cast<qsizetype>(text.size());
    figureGlyphs_.resize(n);
    figurePositions_.resize(n);
    qreal x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        figureGlyphs_[i] = figures.glyph[c];
        figurePositions_[i] = QPointF(x, figures.baseline);
        x += figures.advance[c];
    }
    run.setRawFont(figures.font);
    run.setGlyphIndexes(figureGlyphs_);
    run.setPositions(figurePositions_);
    shaped.font = font_;
    shaped.width = qRound(x);
    shaped.ascent = figures.ascent;
    return shaped;
}

void QtCanvas::DrawLine(TPoint a, TPoint b) {
    if (Pen.Style == psClear || a == b)
        return;
    QColor color = Q(Pen.Color);
    if (Pen.Width <= 1 && Pen.Style == psSolid) {
        if (a.y == b.y) {
            int x0 = b.x > a.x ? a.x : b.x + 1;
            int x1 = b.x > a.x ? b.x - 1 : a.x;
            painter_.fillRect(QRect(x0, a.y, x1 - x0 + 1, 1), color);
            return;
        }
        if (a.x == b.x) {
            int y0 = b.y > a.y ? a.y : b.y + 1;
            int y1 = b.y > a.y ? b.y - 1 : a.y;
            painter_.fillRect(QRect(a.x, y0, 1, y1 - y0 + 1), color);
            return;
        }
        // Bresenham's walk, stopping before the end point.
        QPolygon points;
        int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
        int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        int x = a.x, y = a.y;
        while (!(x == b.x && y == b.y)) {
            points << QPoint(x, y);
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
        const PenAndBrushKept kept(painter_);
        painter_.setPen(QPen(color, 0));
        painter_.drawPoints(points);
        return;
    }
    int width = std::max(Pen.Width, 1);
    QPen pen(color, width, QtPenStyle(Pen.Style), width > 1 ? Qt::RoundCap : Qt::FlatCap,
             Qt::RoundJoin);
    const PenAndBrushKept kept(painter_);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawLine(QPointF(a.x + 0.5, a.y + 0.5), QPointF(b.x + 0.5, b.y + 0.5));
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    int w = right - left, h = bottom - top;
    bool fill = Brush.Style != bsClear;
    QBrush brush = CurrentBrush();
    if (Pen.Style == psClear) {
        if (fill && w > 1 && h > 1)
            painter_.fillRect(QRect(left, top, w - 1, h - 1), brush);
        return;
    }
    if (w <= 0 || h <= 0)
        return;
    if (Pen.Width <= 1 && Pen.Style == psSolid) {
        if (fill && w > 2 && h > 2)
            painter_.fillRect(QRect(left + 1, top + 1, w - 2, h - 2), brush);
        QColor pen = Q(Pen.Color);
        painter_.fillRect(QRect(left, top, w, 1), pen);
        painter_.fillRect(QRect(left, bottom - 1, w, 1), pen);
        painter_.fillRect(QRect(left, top, 1, h), pen);
        painter_.fillRect(QRect(right - 1, top, 1, h), pen);
        return;
    }
    const PenAndBrushKept kept(painter_);
    painter_.setPen(QPen(Q(Pen.Color), std::max(Pen.Width, 1), QtPenStyle(Pen.Style), Qt::SquareCap,
                         Qt::MiterJoin));
    painter_.setBrush(brush);
    painter_.drawRect(QRectF(left + 0.5, top + 0.5, w - 1, h - 1));
}

void QtCanvas::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                         int ellipseHeight) {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    int w = right - left, h = bottom - top;
    if (w <= 1 || h <= 1)
        return;
    double rx = ellipseWidth / 2.0, ry = ellipseHeight / 2.0;
    QBrush brush = CurrentBrush();
    const PenAndBrushKept kept(painter_);
    if (Pen.Style == psClear) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(brush);
        painter_.drawRoundedRect(QRectF(left, top, w - 1, h - 1), rx, ry);
        return;
    }
    painter_.setPen(QPen(Q(Pen.Color), std::max(Pen.Width, 1) <= 1 ? 0 : Pen.Width));
    painter_.setBrush(brush);
    painter_.drawRoundedRect(QRectF(left + 0.5, top + 0.5, w - 1, h - 1), rx, ry);
}

void QtCanvas::FillRect(const TRect& r) {
    if (Brush.Style == bsClear || r.IsEmpty())
        return;
    painter_.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), CurrentBrush());
}

QBrush QtCanvas::CurrentBrush() const {
    switch (Brush.Style) {
    case bsSolid:
        return QBrush(Q(Brush.Color));
    case bsBDiagonal:
        return QBrush(Q(Brush.Color), Qt::BDiagPattern);
    case bsClear:
        break;
    }
    return QBrush(Qt::NoBrush);
}

void QtCanvas::DrawFocusRect(const TRect& r) {
    if (r.IsEmpty())
        return;
    QPolygon points;
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            points << QPoint(x, y);
    };
    for (int x = r.Left; x < r.Right; ++x) {
        dot(x, r.Top);
        if (r.Bottom - 1 != r.Top)
            dot(x, r.Bottom - 1);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        dot(r.Left, y);
        if (r.Right - 1 != r.Left)
            dot(r.Right - 1, y);
    }
    painter_.save();
    QPaintEngine* engine = painter_.paintEngine();
    if (engine && engine->type() == QPaintEngine::Raster) {
        // Inverting makes the dots show on any face, and a second call
        // takes them away again.
        painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter_.setPen(QPen(Qt::white, 0));
    } else {
        painter_.setPen(QPen(Qt::black, 0));
    }
    painter_.drawPoints(points);
    painter_.restore();
}

int QtCanvas::TextWidth(const AnsiString& text) {
    if (const ShapedText* shaped = Shape(text))
        return shaped->width;
    return CurrentFont().metrics.horizontalAdvance(ToQString(text));
}

int QtCanvas::TextHeight(const AnsiString&) {
    return CurrentFont().height;
}

void QtCanvas::DrawTextLine(const TextLine& line, int lineHeight, const TRect* clip) {
    const DeviceFont& font = CurrentFont();
    const QFontMetrics& fm = font.metrics;
    const ShapedText* shaped = Shape(line.text);
    const QColor color = Q(Font.Color);
    if (textPen_.color() != color)
        textPen_ = QPen(color);
    // The painter is left as it was found. Its whole state is saved only
    // where a clip or a font is set; a shaped text changes the pen alone,
    // and only where the painter holds another one than its own (a page's
    // texts mostly follow texts of their colour).
    struct Restore {
        QPainter& p;
        bool whole;
        std::optional<QPen> pen;
        ~Restore() {
            if (whole)
                p.restore();
            else if (pen)
                p.setPen(*pen);
        }
    } restore{painter_, clip || !shaped, std::nullopt};
    if (restore.whole)
        painter_.save();
    else if (painter_.pen() != textPen_)
        restore.pen = painter_.pen();
    if (clip)
        painter_.setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()),
                             Qt::IntersectClip);
    if (Brush.Style == bsSolid)
        painter_.fillRect(QRect(line.x, line.y, line.width, lineHeight), Q(Brush.Color));
    if (restore.whole || restore.pen)
        painter_.setPen(textPen_);
    if (shaped) {
        // The baseline on the cell's ascent, as drawText puts it.
        const QPointF at(line.x, line.y + font.ascent - shaped->ascent);
        for (const QGlyphRun& glyphs : shaped->glyphs)
            painter_.drawGlyphRun(at, glyphs);
    } else {
        painter_.setFont(font.font);
        painter_.drawText(QPoint(line.x, line.y + font.ascent), ToQString(line.text));
    }
    if (line.underline >= 0 && static_cast<size_t>(line.underline) < line.text.size()) {
        int before = fm.horizontalAdvance(ToQString(line.text.substr(0, line.underline)));
        int width = fm.horizontalAdvance(ToQString(line.text.substr(line.underline, 1)));
        painter_.fillRect(QRect(line.x + before, line.y + fm.ascent() + fm.underlinePos(), width,
                                std::max(fm.lineWidth(), 1)),
                          color);
    }
}

QImage KeyedOut(const QImage& source, TColor key) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const std::uint32_t argb = ColorToArgb(key);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == argb)
                line[x] = 0;
    }
    return image;
}

QImage QtCanvas::ImageFor(const TBitmap& bitmap) const {
    QImage image = ToQImage(bitmap);
    if (!bitmap.Transparent || image.isNull())
        return image;
    return KeyedOut(image, bitmap.TransparentColor());
}

void QtCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (bitmap.Empty())
        return;
    painter_.drawImage(QPoint(x, y), ImageFor(bitmap));
}

QRectF QtCanvas::VisibleArea() const {
    const QRectF unbounded(-1e9, -1e9, 2e9, 2e9);
    const QPaintDevice* device = painter_.device();
    const QTransform toDevice = painter_.deviceTransform();
    // Turned or sheared, the device's edges are no rectangle here.
    if (!device || toDevice.type() > QTransform::TxScale || !toDevice.isInvertible())
        return unbounded;
    QRectF area = toDevice.inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter_.hasClipping())
        area &= painter_.clipBoundingRect();
    return area;
}

void QtCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    if (bitmap.Empty() || rect.IsEmpty())
        return;
    const QRect target(rect.Left, rect.Top, rect.Width(), rect.Height());
    const QRectF shown = VisibleArea() & QRectF(target);
    if (shown.isEmpty())
        return;
    if (shown == QRectF(target)) {
        painter_.drawImage(target, ImageFor(bitmap));
        return;
    }
    // Only the bitmap's pixels under the part on the device go to it: a
    // printer is sent no picture for the paper beyond its edge.
    const double fx = static_cast<double>(bitmap.Width()) / target.width();
    const double fy = static_cast<double>(bitmap.Height()) / target.height();
    const int x0 = std::max(static_cast<int>(std::floor((shown.left() - target.left()) * fx)), 0);
    const int y0 = std::max(static_cast<int>(std::floor((shown.top() - target.top()) * fy)), 0);
    const int x1 =
        std::min(static_cast<int>(std::ceil((shown.right() - target.left()) * fx)), bitmap.Width());
    const int y1 = std::min(static_cast<int>(std::ceil((shown.bottom() - target.top()) * fy)),
                            bitmap.Height());
    if (x1 <= x0 || y1 <= y0)
        return;
    const QRectF part(target.left() + x0 / fx, target.top() + y0 / fy, (x1 - x0) / fx,
                      (y1 - y0) / fy);
    painter_.drawImage(part, ImageFor(bitmap).copy(x0, y0, x1 - x0, y1 - y0));
}

TColor QtCanvas::GetPixel(int x, int y) {
    QPaintDevice* device = painter_.device();
    if (!device || device->devType() != QInternal::Image)
        return clNone;
    auto* image = static_cast<QImage*>(device);
    QPoint p = painter_.deviceTransform().map(QPoint(x, y));
    if (!image->valid(p))
        return clNone;
    return FromQColor(image->pixelColor(p));
}

void QtCanvas::SetPixel(int x, int y, TColor color) {
    painter_.fillRect(QRect(x, y, 1, 1), Q(color));
}
