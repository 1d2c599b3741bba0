#pragma once
// Text widths in page units without a canvas, for layouts worked out where
// none is at hand (a page count, a page's fitted texts) that must come out
// the same on every device: by the built-in metrics of the PDF writer's
// faces. "Arial" is measured by the widths of Helvetica, its metric twin.

#include <string_view>

#include "Canvas.h"

// Arial's cell (ascent and descent, by which the canvas sizes its fonts)
// in ems.
inline constexpr double kArialCellPerEm = (1854.0 + 434.0) / 2048.0;
// Its ascent as a part of its cell: where the baseline lies below the top
// of a text.
inline constexpr double kArialAscentPerCell = 1854.0 / (1854.0 + 434.0);

// The width in units of text in the PDF face at em units to the em; 0 for
// a face without built-in metrics.
double BuiltinTextWidth(const char* face, std::string_view text, double em);

// The width in units of text in "Arial" in style (bold, italic), the font
// set as the reports set it: cellHeight units for the whole cell, ascent
// plus descent.
double ArialTextWidth(std::string_view text, TFontStyles style, double cellHeight);
