#pragma once
// A canvas that draws nothing and remembers every call: what was drawn,
// where, and in which font, pen and brush. Text is measured by a fixed
// rule instead of a real font, so positions in tests do not depend on the
// fonts installed: a line is |Font.Height| pixels high and every character
// |Font.Height| / 2 pixels wide (at least 1). System colours resolve to the
// classic grey scheme.

#include <map>
#include <utility>
#include <vector>

#include "Canvas.h"

struct CanvasRecord {
    enum Kind { Line, Rectangle, RoundRect, FillRect, FocusRect, Text, Draw, StretchDraw, Pixel };
    Kind kind = Line;
    TRect rect;      // shapes; Text: the cell of the line; Draw: where the bitmap went
    TPoint from, to; // Line (to is left out)
    TPoint ellipse;  // RoundRect: corner ellipse width and height
    AnsiString text; // Text, as shown
    int underline = -1;
    bool clipped = false; // Text: clipped to clip
    TRect clip;
    TFont font;
    TPen pen;
    TBrush brush;
    TBitmap bitmap;        // Draw, StretchDraw
    TColor color = clNone; // Pixel
};

class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int width = 640, int height = 480, int dpi = 96);

    std::vector<CanvasRecord> Records;

    // The records of one kind, in drawing order.
    std::vector<const CanvasRecord*> Find(CanvasRecord::Kind kind) const;
    // The text records, joined by "|" (for quick checks of what was written).
    AnsiString AllText() const;

    static int CharWidth(const TFont& font);
    static int LineHeight(const TFont& font);

    void Rectangle(int left, int top, int right, int bottom) override;
    using Canvas::Rectangle;
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                   int ellipseHeight) override;
    void FillRect(const TRect& r) override;
    void DrawFocusRect(const TRect& r) override;
    int TextWidth(const AnsiString& text) override;
    int TextHeight(const AnsiString& text) override;
    void Draw(int x, int y, const TBitmap& bitmap) override;
    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override;
    TColor GetPixel(int x, int y) override;
    void SetPixel(int x, int y, TColor color) override;
    DeviceCaps GetDeviceCaps() const override { return caps_; }
    void SetDeviceCaps(const DeviceCaps& caps) { caps_ = caps; }
    TColor SysColor(int index) const override { return ClassicSysColor(index); }

protected:
    void DrawLine(TPoint a, TPoint b) override;
    void DrawTextLine(const TextLine& line, int lineHeight, const TRect* clip) override;

private:
    CanvasRecord& Add(CanvasRecord::Kind kind);

    DeviceCaps caps_;
    std::map<std::pair<int, int>, TColor> pixels_;
};
