#pragma once
// The pages of the sheets printed one per record: a post's sheet lists
// the patrols, a patrol's sheet lists the posts. Every sheet starts on a
// page of its own and runs on while its rows do not fit; a sheet without
// rows still has its page.

#include <cstdint>

#include "PageLayout.h"

// How many rows of rowHeight units fit from top while a row still ends
// above bottom.
int RowsPerSheetPage(double top, double rowHeight, double bottom);

struct SheetPage {
    int32_t Record = 0;   // the sheet's record, from 1; 0 for a page beyond the last
    int32_t FirstRow = 0; // the page's first row, from 1
};

// Pages of records sheets of rows rows each; rowsPerPage must be at least 1.
int SheetPageCount(int32_t records, int32_t rows, int rowsPerPage);
SheetPage FindSheetPage(int32_t records, int32_t rows, int rowsPerPage, int page);

// The empty score field of a row at y (units) in the canvas's font: the
// post's letter at 240 over a line lineDrop units below y from 250 to 300,
// and for a post judged by two values the second letter at 320 over a
// line from 330 to 380. A post judged otherwise gets the line alone.
void DrawScoreFields(Canvas& canvas, double scale, uint8_t bewertung, double y, double lineDrop);

// Where a row's score field begins: at its letter, or at its line for a
// post judged otherwise. The row's texts end a little before it.
double ScoreFieldsLeft(uint8_t bewertung);

// The least room between a text of a sheet and the next one on its line.
inline constexpr double kSheetGap = 3;

// Draws text in font at x units (its left end, centre or right end, as
// align says), the top of its cell at top pixels, fitted into fit's room
// as the lists fit theirs. The canvas's font is left at font.
void DrawSheetText(Canvas& canvas, double scale, double x, int top, PageAlign align,
                   const PageFont& font, const AnsiString& text, PageFit fit);
