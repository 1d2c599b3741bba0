#pragma once
// The shading curve behind every painted background: light near the top,
// darker towards the bottom.

#include "Colors.h"

// Brightness factor at position x (0 = top, 1 = bottom). Summed from the
// constant term upwards with a running power of x, in this one way
// everywhere, so that colours truncated from it agree wherever they are
// computed.
double ShadeFactor(double x);

// base (a plain colour) shaded at position x with strength s (0 = the base
// itself, 1 = the full curve); invert mirrors the curve (1 - factor).
// Each channel is truncated toward zero and only its low eight bits count.
TColor GradientColor(TColor base, double x, double s, bool invert);
