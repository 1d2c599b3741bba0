#include "PageLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Fvox.h"
#include "Printbase.h"
#include "ShortenedText.h"
#include "SponsorPicture.h"
#include "TextMeasure.h"

namespace {

// Shrunk texts are fitted a little below their room (see FitPageTexts).
constexpr double kCanvasSlack = 0.95;

void setCanvasFont(Canvas& canvas, int pixels, TFontStyles style) {
    canvas.Font.Name = "Arial";
    canvas.Font.Height = pixels;
    canvas.Font.Style = style;
}

void setCanvasFont(Canvas& canvas, double scale, int height, TFontStyles style) {
    setCanvasFont(canvas, UnitToPixel(height, scale), style);
}

// A left-aligned text that the built-in metrics find well inside its room:
// the canvas's Arial has Helvetica's widths, and rounding to the pixels of
// a small preview adds up to about a fifth. Such texts (most names) are not
// measured once more before they are drawn.
bool surelyFits(const PageText& t) {
    return t.align == PageAlign::Left && PageTextWidth(t.font, t.text) * t.size <= 0.8 * t.fit.room;
}

void drawCanvasText(Canvas& canvas, double scale, const PageText& t) {
    DrawPageTextOnCanvas(canvas, scale, t, UnitToPixel(t.y + t.snapDy, scale));
}

void drawCanvasTexts(Canvas& canvas, double scale, const std::vector<PageText>& texts) {
    for (const PageText& t : texts)
        drawCanvasText(canvas, scale, t);
}

void drawCanvasRule(Canvas& canvas, double scale, const PageRule& r) {
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = UnitToPixel(1, scale);
    canvas.MoveTo(UnitToPixel(r.x1, scale), UnitToPixel(r.y1, scale));
    canvas.LineTo(UnitToPixel(r.x2, scale), UnitToPixel(r.y2, scale));
}

int pdfAlignment(PageAlign align) {
    switch (align) {
    case PageAlign::Centre:
        return 7;
    case PageAlign::Right:
        return 8;
    case PageAlign::Left:
        break;
    }
    return 6;
}

bool sameFace(const char* a, const char* b) {
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

// The face and size a text is written in.
struct PdfFont {
    const char* face;
    double size;
};

PdfFont pdfFontOf(const PageText& t) {
    return {t.font.pdfFace, t.font.pdfSize * t.size};
}

// Writes t with the top of its capitals top points below the page's top,
// in its font, set with capHeight, its capitals' height.
void writePdfText(FvoxDoc* pdf, double scale, const PageText& t, double top, double capHeight) {
    // A smaller text stands on the baseline of its own size.
    if (t.size < 1)
        top += capHeight * (1 / t.size - 1);
    fvox_rawTextAligned(pdf, static_cast<float>(t.x * scale), static_cast<float>(-top), 0,
                        pdfAlignment(t.align), t.text.c_str());
}

void setPdfFont(FvoxDoc* pdf, double scale, const PdfFont& font) {
    fvox_setFont(pdf, font.face, "WinAnsiEncoding", static_cast<float>(font.size * scale));
}

// Texts inside an open text object; the font is set only when it changes.
void drawPdfTexts(FvoxDoc* pdf, double scale, const std::vector<const PageText*>& texts) {
    const char* face = nullptr;
    double size = -1;
    double capHeight = 0;
    for (const PageText* text : texts) {
        const PageText& t = *text;
        const PdfFont font = pdfFontOf(t);
        if (size != font.size || !sameFace(face, font.face)) {
            face = font.face;
            size = font.size;
            setPdfFont(pdf, scale, font);
            capHeight = fvox_capHeight(pdf);
        }
        writePdfText(pdf, scale, t, t.y * scale + static_cast<int>(t.snapDy * scale), capHeight);
    }
}

bool fontBefore(const PdfFont& a, const PdfFont& b) {
    const int byFace = std::strcmp(a.face, b.face);
    return byFace != 0 ? byFace < 0 : a.size < b.size;
}

bool sameFont(const PdfFont& a, const PdfFont& b) {
    return a.size == b.size && sameFace(a.face, b.face);
}

// The texts grouped by font, so each font is chosen once a page (where a
// text stands does not depend on the order it is written in): the fonts by
// face and size, each font's texts in layout order. A page has a handful
// of fonts and thousands of texts, so the texts are dealt out to their
// fonts rather than sorted.
std::vector<const PageText*> groupedByFont(const std::vector<PageText>& texts) {
    std::vector<PdfFont> fonts;
    std::vector<size_t> fontOf(texts.size());
    size_t last = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const PdfFont font = pdfFontOf(texts[i]);
        if (fonts.empty() || !sameFont(fonts[last], font)) {
            last = 0;
            while (last < fonts.size() && !sameFont(fonts[last], font))
                ++last;
            if (last == fonts.size())
                fonts.push_back(font);
        }
        fontOf[i] = last;
    }
    std::vector<size_t> order(fonts.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return fontBefore(fonts[a], fonts[b]); });
    // Where each font's texts start.
    std::vector<size_t> next(fonts.size());
    std::vector<size_t> count(fonts.size());
    for (size_t f : fontOf)
        ++count[f];
    size_t start = 0;
    for (size_t k : order) {
        next[k] = start;
        start += count[k];
    }
    std::vector<const PageText*> grouped(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        grouped[next[fontOf[i]]++] = &texts[i];
    return grouped;
}

void drawPdfRule(FvoxDoc* pdf, double scale, const PageRule& r) {
    fvox_rawMoveto(pdf, static_cast<float>(r.x1 * scale), static_cast<float>(-r.y1 * scale));
    fvox_rawLineto(pdf, static_cast<float>(r.x2 * scale), static_cast<float>(-r.y2 * scale));
    fvox_closepath(pdf);
    fvox_setrgbcolorStroke(pdf, 0, 0, 0);
    fvox_setlinewidth(pdf, static_cast<float>(scale));
    fvox_stroke(pdf);
}

void drawPdfTexts(FvoxDoc* pdf, double scale, const std::vector<PageText>& texts) {
    std::vector<const PageText*> pointers;
    for (const PageText& t : texts)
        pointers.push_back(&t);
    drawPdfTexts(pdf, scale, pointers);
}

} // namespace

double PageTextWidth(const PageFont& font, const AnsiString& text) {
    return BuiltinTextWidth(font.pdfFace, text,
                            std::max(font.pdfSize, font.canvasHeight / kArialCellPerEm));
}

void FitPageText(PageText& t) {
    if (t.fit.room <= 0)
        return;
    const double width = PageTextWidth(t.font, t.text);
    if (width <= t.fit.room)
        return;
    // A little below the room, which a canvas's pixels take up, so it
    // seldom has to fit the text once more.
    const double needed = t.fit.room / width * kCanvasSlack;
    t.size = std::max(t.fit.minSize, needed);
    if (t.fit.shorten && needed < t.fit.minSize) {
        const double room = t.fit.room / t.size;
        t.text = ShortenedText(
            t.text, [&](const AnsiString& s) { return PageTextWidth(t.font, s) <= room; });
    }
}

void FitPageTexts(std::vector<PageText>& texts) {
    std::vector<double> groupSize;
    for (PageText& t : texts) {
        FitPageText(t);
        if (t.size >= 1)
            continue;
        if (const auto group = static_cast<size_t>(std::max(t.fit.group, 0)); group > 0) {
            if (groupSize.size() <= group)
                groupSize.resize(group + 1, 1);
            groupSize[group] = std::min(groupSize[group], t.size);
        }
    }
    if (groupSize.empty())
        return;
    for (PageText& t : texts)
        if (t.fit.group > 0 && static_cast<size_t>(t.fit.group) < groupSize.size())
            t.size = groupSize[static_cast<size_t>(t.fit.group)];
}

void DrawPageTextOnCanvas(Canvas& canvas, double scale, const PageText& t, int top) {
    const int nominal = UnitToPixel(t.font.canvasHeight, scale);
    int height =
        t.size < 1 ? std::max(1, UnitToPixel(t.font.canvasHeight * t.size, scale)) : nominal;
    setCanvasFont(canvas, height, t.font.canvasStyle);
    const bool fitted = t.fit.room > 0 && !surelyFits(t);
    // One measure places the text and checks its fit.
    int width = fitted || t.align != PageAlign::Left ? canvas.TextWidth(t.text) : 0;
    const double room = t.fit.room * scale;
    // A fitted text the canvas finds still too wide: smaller down to its
    // smallest size, then shortened where it may be.
    const int smallest = std::max(1, UnitToPixel(t.font.canvasHeight * t.fit.minSize, scale));
    const AnsiString refitted =
        fitted && width > room
            ? ShrinkTextInto(canvas, t.text, room, smallest, t.fit.shorten, width)
            : AnsiString();
    height = canvas.Font.Height;
    const AnsiString& text = refitted.empty() ? t.text : refitted;
    // A smaller text stands on the baseline of its own size.
    top += static_cast<int>((nominal - height) * kArialAscentPerCell);
    int left = UnitToPixel(t.x, scale);
    if (t.align == PageAlign::Centre)
        left = static_cast<int>(t.x * scale - width / 2);
    else if (t.align == PageAlign::Right)
        left = static_cast<int>(t.x * scale - width);
    canvas.TextOut(left, top, text);
}

void DrawPageTextOnPdf(FvoxDoc* pdf, double scale, const PageText& t, double top) {
    setPdfFont(pdf, scale, pdfFontOf(t));
    writePdfText(pdf, scale, t, top, fvox_capHeight(pdf));
}

void DrawPageOnCanvas(Canvas& canvas, const TRect& page, double scale, const PageLayout& layout,
                      SponsorPicture& sponsor) {
    if (!layout.drawn)
        return;
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clBlack;
    drawCanvasTexts(canvas, scale, layout.header);
    for (const PageRule& r : layout.headerRules)
        drawCanvasRule(canvas, scale, r);
    setCanvasFont(canvas, scale, layout.footerFont.canvasHeight, layout.footerFont.canvasStyle);
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    PrintStandardFooter(canvas, scale, layout.footerTotal, layout.footerPage);
    if (sponsor.HasPicture()) {
        const SponsorFit& f = sponsor.Fit();
        const TRect rect{UnitToPixel(f.x, scale), UnitToPixel(f.y, scale),
                         UnitToPixel(f.x + f.width, scale), UnitToPixel(f.y + f.height, scale)};
        // A sheet less high than A4 may end inside the picture: what lies
        // beyond the page is neither scaled nor drawn.
        const TRect shown = IntersectRect(rect, page);
        if (!shown.IsEmpty())
            canvas.StretchDraw(shown, sponsor.ScaledPart(rect, shown));
    }
    drawCanvasTexts(canvas, scale, layout.body);
}

void DrawPageOnPdf(FvoxDoc* pdf, double scale, const PageLayout& layout,
                   const SponsorPicture& sponsor) {
    if (!layout.drawn)
        return;
    fvox_setgrayFill(pdf, 0);
    fvox_beginText(pdf, 0);
    drawPdfTexts(pdf, scale, layout.header);
    fvox_endText(pdf);
    for (const PageRule& r : layout.headerRules)
        drawPdfRule(pdf, scale, r);

    // A picture too flat to be a unit high shows on no page, nor here.
    if (const SponsorFit& f = sponsor.Fit(); !sponsor.File().empty() && f.height > 0) {
        float width = static_cast<float>(f.width * scale);
        float height = static_cast<float>(f.height * scale);
        float xScale = 0, yScale = 0;
        fvox_rawImportImage(pdf, sponsor.SystemFile().c_str(), 0, static_cast<float>(f.x * scale),
                            static_cast<float>(-(f.y + f.height) * scale), 0, &width, &height,
                            &xScale, &yScale, 1);
    }
    drawPdfRule(pdf, scale, {10, 540, 390, 540});
    fvox_setgrayFill(pdf, 0);
    fvox_beginText(pdf, 0);
    PageFont footer = layout.footerFont;
    drawPdfTexts(pdf, scale,
                 {{10, 545, 0, footer, PageAlign::Left, kCreditLine},
                  {200, 545, 0, footer, PageAlign::Centre, layout.footerTotal},
                  {390, 545, 0, footer, PageAlign::Right, layout.footerPage}});
    fvox_endText(pdf);

    fvox_beginText(pdf, 0);
    drawPdfTexts(pdf, scale, groupedByFont(layout.body));
    fvox_endText(pdf);
}
