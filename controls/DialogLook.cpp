/*
 * Shared look helpers: where a point falls on a gradient, button styling for the new or classic
 * look, and two ways of painting the gradient.
 */
#include "DialogLook.h"

#include "Bitmap.h"
#include "Lbbutton.h"
#include "QtAnsi.h"
#include "Shading.h"

double PositionOn(int top, int offset, int height) {
    // Example: top 50, offset 0, height 200 gives 0.25.
    return height > 0 ? static_cast<double>(top + offset) / height : 0.0;
}

void ApplyButtonLook(TLbButton* button, bool isNew) {
    if (isNew) {
        button->SetStyle(bsNormal);
        button->SetColorStyle(lcsChrome);
    } else {
        button->SetStyle(bsOld);
        button->SetColorStyle(lcsDefault);
    }
    if (button->Caption().empty())
        button->SetCaption(FromQString(button->toolTip()));
}

void PaintGradientLines(Canvas& canvas, const TRect& rect, TColor base, double strength) {
    int height = rect.Bottom - rect.Top;
    // The bottom row is included, so height + 1 lines are drawn and the last sits at position 1.
    for (int y = rect.Top; y <= rect.Bottom; ++y) {
        canvas.Pen.Color =
            GradientColor(base, PositionOn(y - rect.Top, 0, height), strength, false);
        canvas.MoveTo(rect.Left, y);
        canvas.LineTo(rect.Right, y);
    }
}

void PaintGradientBackground(Canvas& canvas, int width, int height, bool isNew) {
    if (height < 0)
        height = 0;
    // A negative height counts as 0. Each of the height + 1 rows gets its colour once, and the
    // strip is stretched across the width.
    TBitmap strip(1, height + 1);
    if (isNew) {
        for (int y = 0; y <= height; ++y)
            strip.SetPixel(0, y,
                           GradientColor(kGradientBase, PositionOn(y, 0, height), 0.7, false));
    } else {
        strip.Fill(canvas.ColorToRGB(clBtnFace));
    }
    canvas.StretchDraw(Rect(0, 0, width, height), strip);
}
