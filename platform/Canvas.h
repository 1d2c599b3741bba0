#pragma once
// The drawing surface the controls and the reports paint on. Its state
// (font, pen, brush, pen position) is plain data the caller sets before
// each call; the implementations read it when they draw: QtCanvas on
// screens, images and printers, RecordingCanvas in tests.
//
// Pixel rules the drawing code relies on:
// - LineTo leaves out its end pixel; the pen position moves to the end.
// - FillRect, Rectangle and RoundRect exclude the right and bottom edge.
//   A one-pixel pen draws the outline on the rectangle's outermost pixels;
//   with a clear pen the filled area is one pixel smaller on the right and
//   at the bottom.
// - TextOut puts the top-left corner of the text cell at (x, y) and moves
//   the pen position to its right end. Text, like a rectangle's inside, is
//   drawn on the brush colour while the brush is solid and on whatever is
//   there otherwise; a hatched brush hatches a rectangle's inside only.
// - System colours (0x80000000 | index) are resolved by the canvas.

#include <cstdint>

#include "Ansi.h"
#include "Bitmap.h"
#include "Colors.h"
#include "Geometry.h"
#include "TextLayout.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TFont {
    AnsiString Name = "MS Sans Serif";
    // Pixels. Negative: the height of the characters (the em); positive:
    // the height of the whole cell, ascent plus descent.
    int Height = -11;
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    int PixelsPerInch = 96;

    // Points, as -Height at PixelsPerInch (rounded).
    int Size() const;
    void SetSize(int points);
    bool operator==(const TFont&) const = default;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1; // 0 draws like 1
    TPenStyle Style = psSolid;
    bool operator==(const TPen&) const = default;
};

// bsBDiagonal: lines rising from left to right (/) in the brush colour,
// with whatever is there left showing between them.
enum TBrushStyle { bsSolid, bsClear, bsBDiagonal };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;

    // Choosing a colour to paint with makes a clear brush solid, as the
    // drawing code expects; assigning Color alone keeps the style.
    void SetColor(TColor color) {
        Color = color;
        if (Style == bsClear)
            Style = bsSolid;
    }
    bool operator==(const TBrush&) const = default;
};

// What the reports ask of the device they draw on.
struct DeviceCaps {
    int width = 0; // drawable area, pixels
    int height = 0;
    int dpiX = 96;
    int dpiY = 96;
    int physicalWidth = 0; // the whole sheet, pixels (equal to width on screens)
    int physicalHeight = 0;
    int offsetX = 0; // left and top margin the device cannot print on
    int offsetY = 0;
};

// a * b / c rounded half away from zero; c == 0 gives -1.
int MulDiv(int a, int b, int c);

class Canvas {
public:
    virtual ~Canvas() = default;
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    TFont Font;
    TPen Pen;
    TBrush Brush;

    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }

    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Corners are quarter ellipses ellipseWidth by ellipseHeight wide.
    virtual void RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                           int ellipseHeight) = 0;
    // The brush only; nothing with a clear brush.
    virtual void FillRect(const TRect& r) = 0;
    // The dotted rectangle that marks the focus; drawing it twice removes it.
    virtual void DrawFocusRect(const TRect& r) = 0;

    void TextOut(int x, int y, const AnsiString& text);
    virtual int TextWidth(const AnsiString& text) = 0;
    // Height of one line of text in the current font.
    virtual int TextHeight(const AnsiString& text) = 0;
    // Draws text into rect by the DT_ flags (see LayoutText); clipped to
    // rect unless DT_NOCLIP. With DT_CALCRECT nothing is drawn and rect
    // becomes the rectangle the text needs. Returns the text's height.
    int DrawText(const AnsiString& text, TRect& rect, unsigned flags);

    // The whole bitmap at (x, y), leaving out its transparent colour when
    // it is transparent.
    virtual void Draw(int x, int y, const TBitmap& bitmap) = 0;
    // The whole bitmap stretched over rect.
    virtual void StretchDraw(const TRect& rect, const TBitmap& bitmap) = 0;

    // clNone where the device cannot be read (screens, printers) or outside.
    virtual TColor GetPixel(int x, int y) = 0;
    virtual void SetPixel(int x, int y, TColor color) = 0;

    virtual DeviceCaps GetDeviceCaps() const = 0;

    // The plain colour a system colour stands for on this canvas.
    virtual TColor SysColor(int index) const = 0;
    // A system colour resolved; a plain colour as it is.
    TColor ColorToRGB(TColor color) const {
        return IsSystemColor(color) ? SysColor(SystemColorIndex(color)) : color;
    }

protected:
    // A line from a to b without the pixel at b, in the current pen.
    virtual void DrawLine(TPoint a, TPoint b) = 0;
    virtual void DrawTextLine(const TextLine& line, int lineHeight, const TRect* clip) = 0;

private:
    TPoint penPos_;
};
