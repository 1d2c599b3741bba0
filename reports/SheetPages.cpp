/*
 * Works out the pages of the sheets printed one per record and draws the parts of a sheet's rows.
 * Every sheet takes the same number of pages, one at least, so a page number maps to its record
 * and first row by plain division, with no list to walk. RowsPerSheetPage gives the rows a page
 * holds; SheetPageCount and FindSheetPage both build on pagesPerSheet and agree on which pages
 * exist.
 */
#include "SheetPages.h"

#include <algorithm>

#include "Dataclasses.h"
#include "Printbase.h"

int RowsPerSheetPage(double top, double rowHeight, double bottom) {
    int rows = 0;
    // A row counts only while it ends strictly above bottom: top 100, rowHeight 20, bottom 160
    // gives rows at 100 and 120, and the row at 140 would end at 160, so it is left out.
    for (double y = top; y + rowHeight < bottom; y += rowHeight)
        ++rows;
    return rows;
}

namespace {

int64_t pagesPerSheet(int32_t rows, int rowsPerPage) {
    // Rounds up in 64 bits, and gives at least one page so a sheet without rows keeps its page: 45
    // rows at 20 per page give (45 + 19) / 20 = 3.
    return std::max<int64_t>(1, (static_cast<int64_t>(rows) + rowsPerPage - 1) / rowsPerPage);
}

} // namespace

int SheetPageCount(int32_t records, int32_t rows, int rowsPerPage) {
    if (records <= 0 || rowsPerPage <= 0)
        return 0;
    // records is widened to 64 bits by the other factor, so the product cannot overflow before it
    // is clamped to an int.
    const int64_t pages = records * pagesPerSheet(rows, rowsPerPage);
    return static_cast<int>(std::min<int64_t>(pages, INT32_MAX));
}

SheetPage FindSheetPage(int32_t records, int32_t rows, int rowsPerPage, int page) {
    if (page < 1 || page > SheetPageCount(records, rows, rowsPerPage))
        return {};
    const int64_t perSheet = pagesPerSheet(rows, rowsPerPage);
    const int64_t index = page - 1;
    // With 3 pages per sheet and 20 rows per page, page 5 has index 4: record 4 / 3 + 1 = 2, first
    // row 4 % 3 * 20 + 1 = 21.
    return {static_cast<int32_t>(index / perSheet + 1),
            static_cast<int32_t>(index % perSheet * rowsPerPage + 1)};
}

void DrawScoreFields(Canvas& canvas, double scale, uint8_t bewertung, double y, double lineDrop) {
    auto px = [scale](double units) { return UnitToPixel(units, scale); };
    canvas.Pen.Width = px(1);
    auto scoreLine = [&](double from, double to) {
        canvas.MoveTo(px(from), px(y + lineDrop));
        canvas.LineTo(px(to), px(y + lineDrop));
    };
    // The first line is drawn for every value, so a post judged in none of the ways below still
    // gets its line.
    scoreLine(250, 300);
    auto letters = [&](const char* first, const char* second) {
        canvas.TextOut(px(240), px(y), first);
        if (second) {
            canvas.TextOut(px(320), px(y), second);
            scoreLine(330, 380);
        }
    };
    switch (bewertung) {
    case kJudgePoints:
        letters("P", nullptr);
        break;
    case kJudgeTime:
        letters("Z", nullptr);
        break;
    case kJudgePointsThenTime:
        letters("P", "Z");
        break;
    case kJudgeTimeThenPoints:
        letters("Z", "P");
        break;
    default:
        break;
    }
}

double ScoreFieldsLeft(uint8_t bewertung) {
    // Values up to kJudgeTimeThenPoints begin at the letter's x of 240; any other begins at the
    // line's start of 250.
    return bewertung <= kJudgeTimeThenPoints ? 240 : 250;
}

void DrawSheetText(Canvas& canvas, double scale, double x, int top, PageAlign align,
                   const PageFont& font, const AnsiString& text, PageFit fit) {
    PageText t{x, 0, 0, font, align, text, fit};
    FitPageText(t);
    DrawPageTextOnCanvas(canvas, scale, t, top);
    // Set after drawing, so the canvas leaves with font's height, whatever the fitting did to it.
    canvas.Font.Height = UnitToPixel(font.canvasHeight, scale);
}
