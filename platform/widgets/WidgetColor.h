#pragma once
// A control's background colour as the class library keeps it: a TColor
// (plain or system colour) that the control fills its background with.

#include "Colors.h"

class QWidget;

// Fills widget's background with color from now on.
void SetWidgetColor(QWidget* widget, TColor color);
// The colour last set, clBtnFace for a widget never given one.
TColor WidgetColor(const QWidget* widget);
