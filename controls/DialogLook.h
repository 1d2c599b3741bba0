// The look that the main window and every dialog share: the gradient
// backgrounds of the new look and the styles of the painted buttons.

#pragma once

#include "Canvas.h"
#include "Colors.h"

class TLbButton;

// The base colour of every gradient background.
constexpr TColor kGradientBase = RgbColor(245, 245, 245);

// Where a control's top (plus offset) lies on a background of that height,
// from 0 at the top to 1 at the bottom. A background without height puts
// everything at its top.
double PositionOn(int top, int offset, int height);

// Chrome buttons in the new look, classic ones otherwise; a button without
// a caption shows its hint.
void ApplyButtonLook(TLbButton* button, bool isNew);

// Horizontal lines from rect's top to its bottom row inclusive, shading
// base from top to bottom.
void PaintGradientLines(Canvas& canvas, const TRect& rect, TColor base, double strength);

// A background of width x height: the soft gradient in the new look, the
// button face colour in the classic one. One pixel wide and stretched, so
// the work grows with the height only.
void PaintGradientBackground(Canvas& canvas, int width, int height, bool isNew);
