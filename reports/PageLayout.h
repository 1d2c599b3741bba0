#pragma once
// One page of a list report as plain data: every text with its place in
// units, its font on the canvas and in the PDF, the rules, and where the
// sponsor picture goes. A report lays a page out once; the canvas drawer
// (preview, printer) and the PDF drawer both walk the same layout, so the
// two can never disagree on what is where. The reports that draw their
// pages text by text (the statistics, the sheets) fit and draw their
// texts one at a time by the same rules.

#include <vector>

#include "Ansi.h"
#include "Canvas.h"

struct FvoxDoc;
class SponsorPicture;

enum class PageAlign { Left, Centre, Right };

// A text's font: on the canvas "Arial" height units high in a style, in
// the PDF a Helvetica face at size points (both times the page scale).
struct PageFont {
    int canvasHeight = 10;
    TFontStyles canvasStyle = 0;
    const char* pdfFace = "Helvetica";
    double pdfSize = 9;
};

// The font of a text only ever drawn on the canvas: the Helvetica face of
// its style gives it its measure, at the em of its cells.
constexpr PageFont CanvasFont(int height, TFontStyles style = 0) {
    const bool bold = style & fsBold;
    const char* face = style & fsItalic ? (bold ? "Helvetica-BoldOblique" : "Helvetica-Oblique")
                                        : (bold ? "Helvetica-Bold" : "Helvetica");
    return {height, style, face, 0};
}

// The room a text may take and how it is made to keep to it: first a
// smaller size (down to minSize of its own), then, where it may be
// shortened, its end given up for "\x85" (the ellipsis). Numbers and
// headings only shrink (a cut number would be another number); names may
// lose their end.
struct PageFit {
    double room = 0; // units wide; 0: any width
    double minSize = 1;
    bool shorten = false;
    // Texts of one group (above 0) share the smallest size one of them
    // needs, so the scores of a page stay alike.
    int group = 0;
};
inline constexpr PageFit ShrinkInto(double room, int group = 0) {
    return {room, 0, false, group};
}
inline constexpr PageFit ShortenInto(double room, double minSize = 1) {
    return {room, minSize, true, 0};
}
// A title centred on the page keeps inside its margins, 10 to 390: a long
// one gets smaller, and only past a little over half its size loses its
// end.
inline constexpr PageFit kTitleFit = ShortenInto(380, 0.6);

struct PageText {
    double x = 0;
    double y = 0;
    // A vertical offset that the PDF rounds down to whole points (the
    // printed lists move a patrol's second line by trunc(10 x scale)
    // points); the canvas adds it to y before converting.
    double snapDy = 0;
    PageFont font;
    PageAlign align = PageAlign::Left;
    AnsiString text;
    PageFit fit{};
    // The size both targets draw the text at, a fraction of its font's, on
    // the baseline the font's own size would have; set by FitPageTexts.
    double size = 1;
};

struct PageRule {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct PageLayout {
    // False when the page stays blank (a ranking without posts).
    bool drawn = true;
    std::vector<PageText> header;
    std::vector<PageRule> headerRules;
    // The footer: rule at 540, credit line, total and page texts at 545.
    AnsiString footerTotal;
    AnsiString footerPage;
    PageFont footerFont;
    // The rows and anything below them.
    std::vector<PageText> body;
};

// The width of text in font, in units, by the built-in metrics of its PDF
// face, on the wider of the two targets: the PDF at the face's size, or the
// canvas, whose Arial has Helvetica's widths, at the em of its cells.
double PageTextWidth(const PageFont& font, const AnsiString& text);

// Fits every text that has a room into it by those metrics, setting its
// size and, where it may be shortened and the smallest size is still too
// wide, its text. Both drawers then show the same texts; the canvas, whose
// real fonts may be wider (hinting, other faces), checks each fitted text
// with its own measure and fits it further where needed.
void FitPageTexts(std::vector<PageText>& texts);
// One text fitted so (a group is a page's matter and is not looked at).
void FitPageText(PageText& t);

// Draws a text fitted by FitPageText on the canvas as the page drawer
// does, the top of its cell at top pixels (its own y is not looked at):
// fitted further where the canvas measures it wider, and on the baseline
// of its font's size. The canvas's font is left at the size drawn.
void DrawPageTextOnCanvas(Canvas& canvas, double scale, const PageText& t, int top);
// Writes a fitted text into an open PDF text object as the page drawer
// does, the top of its capitals top points below the page's top (its own
// y is not looked at); the PDF's font is left at the text's.
void DrawPageTextOnPdf(FvoxDoc* pdf, double scale, const PageText& t, double top);

// Draws the layout on a canvas of a page width pixels wide (scale from it),
// with the sponsor picture when one is set; page is the page's rectangle on
// the canvas, where the drawing ends.
void DrawPageOnCanvas(Canvas& canvas, const TRect& page, double scale, const PageLayout& layout,
                      SponsorPicture& sponsor);
// Draws the layout into the current PDF page, origin at its top-left.
void DrawPageOnPdf(FvoxDoc* pdf, double scale, const PageLayout& layout,
                   const SponsorPicture& sponsor);
