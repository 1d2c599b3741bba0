#pragma once
// The pages of the sheets printed one per record: a post's sheet lists
// the patrols, a patrol's sheet lists the posts. Every sheet starts on a
// page of its own and runs on while its rows do not fit; a sheet without
// rows still has its page.

#include <cstdint>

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

class Canvas;

// The empty score field of a row at y (units) in the canvas's font: the
// post's letter at 240 over a line lineDrop units below y from 250 to 300,
// and for a post judged by two values the second letter at 320 over a
// line from 330 to 380. A post judged otherwise gets the line alone.
void DrawScoreFields(Canvas& canvas, double scale, uint8_t bewertung, double y, double lineDrop);
