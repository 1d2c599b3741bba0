#pragma once
// The canvas over a QPainter: widgets in their paint events, off-screen
// images and printers. The painter must be active for the canvas's life;
// drawing leaves its pen and brush as it found them.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QPen>
#include <QRawFont>
#include <QRectF>
#include <QTextLayout>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

#include "Canvas.h"

class QPainter;
class QPaintDevice;

// The one conversion of a colour to Qt: system colours come from palette.
QColor ToQColor(TColor color, const QPalette& palette);
TColor FromQColor(const QColor& color);
// The plain colour of a system colour index in palette (classic values for
// indices the palette has no role for).
TColor PaletteSysColor(int index, const QPalette& palette);

// The Qt font for font on device (cell heights are turned into the pixel
// size that gives that cell). The faces the program names are mapped to
// installed metric twins.
QFont ToQFont(const TFont& font, const QPaintDevice* device);

// Copies between our bitmaps and Qt images.
QImage ToQImage(const TBitmap& bitmap);
TBitmap FromQImage(const QImage& image);
// The image with every pixel of colour key made fully transparent.
QImage KeyedOut(const QImage& image, TColor key);

class QtCanvas : public Canvas {
public:
    // Colours resolve from palette (the application's when not given).
    explicit QtCanvas(QPainter& painter, std::optional<QPalette> palette = std::nullopt);

    void Rectangle(int left, int top, int right, int bottom) override;
    using Canvas::Rectangle;
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                   int ellipseHeight) override;
    void FillRect(const TRect& r) override;
    void DrawFocusRect(const TRect& r) override;
    int TextWidth(const AnsiString& text) override;
    int TextHeight(const AnsiString& text) override;
    void Draw(int x, int y, const TBitmap& bitmap) override;
    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override;
    TColor GetPixel(int x, int y) override;
    void SetPixel(int x, int y, TColor color) override;
    DeviceCaps GetDeviceCaps() const override { return caps_; }
    // Printers know more about their sheet than the paint device says.
    void SetDeviceCaps(const DeviceCaps& caps) { caps_ = caps; }
    TColor SysColor(int index) const override { return PaletteSysColor(index, palette_); }

    QPainter& Painter() { return painter_; }
    // Text without smoothed edges, for faces whose background is a key
    // colour that must not blend into the letters.
    void SetAliasedText(bool aliased) {
        aliasedText_ = aliased;
        font_.reset();
        previousFont_.reset();
    }

    // The glyphs of the characters that numbers, times and ranks are
    // written with ("0"-"9", ".", ":", "-", ","), by character, in a font
    // that lays such a text out as its characters one after the other,
    // each the same wherever it stands (no kerning, no ligatures): a list
    // page's thousands of figures are set from this table instead of each
    // being shaped.
    struct FigureGlyphs {
        QRawFont font; // invalid where the font does not lay figures out so
        qreal baseline = 0;
        qreal ascent = 0; // of their line
        std::array<quint32, 128> glyph{};
        std::array<qreal, 128> advance{};
    };

    // A font as it is drawn on one kind of device, with its metrics. Kept
    // between paints: Qt chooses a font's face only once per font object.
    struct DeviceFont {
        QFont font;
        QFontMetrics metrics;
        int ascent;
        int height;
        bool decorated; // underlined or struck out
        // Made when a canvas first sets figures in the font.
        mutable std::optional<FigureGlyphs> figures;
    };

    // The texts shaped so far that all canvases keep, and how many they
    // keep at most: ever new texts (the names and results of a large ride)
    // are kept a few thousand at a time, not all.
    static size_t SharedTextCount();
    static constexpr size_t kMaxSharedTexts = 4096;

protected:
    void DrawLine(TPoint a, TPoint b) override;
    void DrawTextLine(const TextLine& line, int lineHeight, const TRect* clip) override;

private:
    // A text laid out once in a font: measured and then drawn from the
    // same glyphs, so a text measured before it is drawn (right-aligned,
    // centred) is shaped only once.
    struct ShapedText {
        std::shared_ptr<const DeviceFont> font;
        int width = 0;
        qreal ascent = 0; // of its line: the glyphs stand on this baseline
        QList<QGlyphRun> glyphs;
    };
    // A page repeats its texts (categories, the headings, a rider's name
    // in a group), and so does every page of a list after the one before
    // (its headings, the post legend): each is shaped once and drawn from
    // its glyphs wherever it stands, by every canvas of the direction it
    // was shaped in. Figures are set anew from their table instead.
    struct ShapedKey {
        const DeviceFont* font; // kept alive by the entry
        Qt::LayoutDirection direction;
        AnsiString text;
        bool operator==(const ShapedKey&) const = default;
    };
    struct ShapedKeyHash {
        size_t operator()(const ShapedKey& key) const;
    };
    using ShapedTexts = std::unordered_map<ShapedKey, ShapedText, ShapedKeyHash>;
    // The texts shaped so far, shared by all canvases. Each time they are
    // let go, generation counts on, so that no canvas takes a text it
    // asked for before from where it was.
    struct SharedShapes {
        ShapedTexts texts;
        uint64_t generation = 0;
        bool registered = false; // to be let go when the application ends
    };
    static SharedShapes& sharedShapes();
    static void dropShapes();

    QColor Q(TColor c) const { return ToQColor(c, palette_); }
    QBrush CurrentBrush() const;
    const DeviceFont& CurrentFont();
    // The text shaped in the current font; nullptr where it is left to
    // QPainter's own text drawing (printers, decorations, text without
    // smoothed edges, control characters).
    const ShapedText* Shape(const AnsiString& text);
    // The current font's table of figures where text is set from it: a
    // text of figures alone, small enough, in a line that may run left to
    // right.
    const FigureGlyphs* FiguresFor(const AnsiString& text) const;
    // A text of figures set from their table, exactly as shaping would lay
    // it out (until the next one is set).
    const ShapedText& SetFigures(const FigureGlyphs& figures, const AnsiString& text);
    // Any other text shaped in a text layout, or found as it was shaped
    // before.
    const ShapedText& ShapeInLayout(const AnsiString& text);
    QImage ImageFor(const TBitmap& bitmap) const;
    // The part of the device that drawing can reach, in canvas coordinates.
    QRectF VisibleArea() const;

    QPainter& painter_;
    QPalette palette_;
    DeviceCaps caps_;
    bool aliasedText_ = false;
    // Glyphs are drawn as shaped only on raster devices (screens,
    // images), where they come out exactly as QPainter draws the text.
    bool drawsGlyphs_ = false;
    TFont fontKey_;
    std::shared_ptr<const DeviceFont> font_;
    TFont previousKey_;
    std::shared_ptr<const DeviceFont> previousFont_;
    // The pen of the last text drawn, in its colour.
    QPen textPen_;
    // Figures are set from their table, made in a left-to-right line, where
    // lines are not all right to left.
    bool setsFigures_ = false;
    // Shapes one text after the other; what it made is kept in
    // sharedShapes().
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    QTextLayout layout_;
    std::shared_ptr<const DeviceFont> layoutFont_;
    // The text of figures set last, with the lists of its glyphs: figures
    // are quicker set again than kept.
    ShapedText figureText_;
    QList<quint32> figureGlyphs_;
    QList<QPointF> figurePositions_;
    // The text asked for last and what it came to: a text is asked for
    // once to be measured and again to be drawn.
    const DeviceFont* lastFont_ = nullptr;
    AnsiString lastText_;
    const ShapedText* last_ = nullptr;
    uint64_t lastGeneration_ = 0; // of the shared texts, when last_ is one of them
};
