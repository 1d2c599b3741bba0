#include "PageLayout.h"

#include <algorithm>
#include <cstring>

#include "Fvox.h"
#include "Printbase.h"
#include "SponsorPicture.h"

namespace {

void setCanvasFont(Canvas& canvas, double scale, int height, TFontStyles style) {
    canvas.Font.Name = "Arial";
    canvas.Font.Height = UnitToPixel(height, scale);
    canvas.Font.Style = style;
}

void drawCanvasTexts(Canvas& canvas, double scale, const std::vector<PageText>& texts) {
    for (const PageText& t : texts) {
        setCanvasFont(canvas, scale, t.font.canvasHeight, t.font.canvasStyle);
        const double y = t.y + t.snapDy;
        switch (t.align) {
        case PageAlign::Left:
            canvas.TextOut(UnitToPixel(t.x, scale), UnitToPixel(y, scale), t.text);
            break;
        case PageAlign::Centre:
            TextOutCentered(canvas, scale, t.x, y, t.text);
            break;
        case PageAlign::Right:
            TextOutRight(canvas, scale, t.x, y, t.text);
            break;
        }
    }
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

// Texts inside an open text object; the font is set only when it changes.
void drawPdfTexts(FvoxDoc* pdf, double scale, const std::vector<const PageText*>& texts) {
    const char* face = nullptr;
    double size = -1;
    for (const PageText* text : texts) {
        const PageText& t = *text;
        if (size != t.font.pdfSize || !sameFace(face, t.font.pdfFace)) {
            face = t.font.pdfFace;
            size = t.font.pdfSize;
            fvox_setFont(pdf, face, "WinAnsiEncoding", static_cast<float>(size * scale));
        }
        const double y = t.y * scale + static_cast<int>(t.snapDy * scale);
        fvox_rawTextAligned(pdf, static_cast<float>(t.x * scale), static_cast<float>(-y), 0,
                            pdfAlignment(t.align), t.text.c_str());
    }
}

bool fontBefore(const PageFont& a, const PageFont& b) {
    const int byFace = std::strcmp(a.pdfFace, b.pdfFace);
    return byFace != 0 ? byFace < 0 : a.pdfSize < b.pdfSize;
}

bool sameFont(const PageFont& a, const PageFont& b) {
    return sameFace(a.pdfFace, b.pdfFace) && a.pdfSize == b.pdfSize;
}

// The texts grouped by font, so each font is chosen once a page (where a
// text stands does not depend on the order it is written in): the fonts by
// face and size, each font's texts in layout order. A page has a handful
// of fonts and thousands of texts, so the texts are dealt out to their
// fonts rather than sorted.
std::vector<const PageText*> groupedByFont(const std::vector<PageText>& texts) {
    std::vector<const PageFont*> fonts;
    std::vector<size_t> fontOf(texts.size());
    size_t last = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const PageFont& font = texts[i].font;
        if (fonts.empty() || !sameFont(*fonts[last], font)) {
            last = 0;
            while (last < fonts.size() && !sameFont(*fonts[last], font))
                ++last;
            if (last == fonts.size())
                fonts.push_back(&font);
        }
        fontOf[i] = last;
    }
    std::vector<size_t> order(fonts.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return fontBefore(*fonts[a], *fonts[b]); });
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

    if (!sponsor.File().empty()) {
        const SponsorFit& f = sponsor.Fit();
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
