#pragma once
// How a row of the post lists and of the patrol lists looks: alternating
// backgrounds (soft gradients in the new look), the row number or start
// number, the texts at fixed places, the icons of ListIcons and the
// hatches over patrols that wait or withdrew. A title or name too long for
// its column ends in "…" a little before the next column's text or icon,
// measured on the canvas it is drawn on. Drawn on any canvas, so the rows
// can be checked on an image.

#include "Canvas.h"
#include "Dataclasses.h"

class ExtentCanvas;

// Heights of the patrol rows: a second header line (group or category)
// makes a row taller.
inline constexpr int kPostenRowHeight = 24;
inline constexpr int kStarterRowHeight = 40;
inline constexpr int kStarterHeaderRowHeight = 60;

// Icons of the rows, 40 x 40 each.
enum ListIcon { kIconDeciding = 0, kIconTrailer = 1, kIconUnpaid = 2 };
// The icon, transparent where it shows nothing. Throws Exception when the
// picture is missing from the program.
const TBitmap& ListIcons(int index);

int StarterRowHeight(const StarterData& patrol);

// Row r (0-based) showing post. The canvas arrives with the highlight
// colours when selected, as a list box hands it over.
void DrawPostenRow(Canvas& canvas, const TRect& rect, int row, const PostenData& post,
                   bool selected, bool newLook);

// Row r of the results entry's post list: the post as in DrawPostenRow
// with the deciding post's icon further left, and the values of result
// (the selected patrol's at this post), points with FormatZahl and times
// with FormatZeit; "---" for each value of a result not entered; without
// a result only the letters.
void DrawEingabePostenRow(Canvas& canvas, const TRect& rect, int row, const PostenData& post,
                          bool selected, bool newLook, const ValueData* result);

// A patrol's row; categoryName is the name of its category (shown when it
// has one).
void DrawStarterRow(Canvas& canvas, const TRect& rect, int row, const StarterData& patrol,
                    bool selected, bool newLook, const AnsiString& categoryName);
// Takes the reach of a patrol's row, as DrawStarterRow paints it, into
// canvas: measured without its ground, so a long list is measured fast.
void MeasureStarterRow(ExtentCanvas& canvas, const StarterData& patrol,
                       const AnsiString& categoryName);

// How wide each list must be to show its rows whole: how far the rows
// reach that show every column, with their values in the widest forms
// they usually take (points in four digits and hundredths, times just
// short of an hour or a whole day, both start times, the patrol's
// icons). Titles and names are not counted: they end before the next
// column, and a header line's long category, or long group without one,
// is reached by the list's scroll bar.
int PostenRowsWidth();
int EingabePostenRowsWidth();
int StarterRowsWidth();
