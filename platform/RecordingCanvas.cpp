/*
 * Acts as a drawing surface that records instead of painting: each drawing call appends one
 * CanvasRecord to Records, together with the font, pen and brush in use at that moment, so tests
 * can check what was drawn and in which order. Text is measured from the font height alone, not
 * from real glyphs. Pixels set through SetPixel are also kept in a map so that GetPixel can read
 * them back.
 */
#include "RecordingCanvas.h"

#include <cstdlib>

// The physical size equals the drawable size, so there are no margins, and one dpi serves both
// axes.
RecordingCanvas::RecordingCanvas(int width, int height, int dpi) {
    caps_.width = width;
    caps_.height = height;
    caps_.dpiX = dpi;
    caps_.dpiY = dpi;
    caps_.physicalWidth = width;
    caps_.physicalHeight = height;
}

std::vector<const CanvasRecord*> RecordingCanvas::Find(CanvasRecord::Kind kind) const {
    std::vector<const CanvasRecord*> found;
    for (const CanvasRecord& r : Records)
        if (r.kind == kind)
            found.push_back(&r);
    return found;
}

AnsiString RecordingCanvas::AllText() const {
    AnsiString all;
    // Joins the text records in drawing order with '|': "A" then "B" gives "A|B".
    for (const CanvasRecord* r : Find(CanvasRecord::Text)) {
        if (!all.empty())
            all += '|';
        all += r->text;
    }
    return all;
}

int RecordingCanvas::CharWidth(const TFont& font) {
    // Half the absolute font height, at least 1: height -12 gives 6, so "abc" measures 18; height
    // 1 gives 0, which is raised to 1.
    int w = std::abs(font.Height) / 2;
    return w < 1 ? 1 : w;
}

int RecordingCanvas::LineHeight(const TFont& font) {
    // abs makes a negative font height measure the same as a positive one.
    return std::abs(font.Height);
}

CanvasRecord& RecordingCanvas::Add(CanvasRecord::Kind kind) {
    CanvasRecord& r = Records.emplace_back();
    r.kind = kind;
    r.font = Font;
    r.pen = Pen;
    r.brush = Brush;
    return r;
}

void RecordingCanvas::DrawLine(TPoint a, TPoint b) {
    CanvasRecord& r = Add(CanvasRecord::Line);
    r.from = a;
    r.to = b;
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
    Add(CanvasRecord::Rectangle).rect = {left, top, right, bottom};
}

void RecordingCanvas::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                                int ellipseHeight) {
    CanvasRecord& r = Add(CanvasRecord::RoundRect);
    r.rect = {left, top, right, bottom};
    r.ellipse = {ellipseWidth, ellipseHeight};
}

void RecordingCanvas::FillRect(const TRect& rect) {
    Add(CanvasRecord::FillRect).rect = rect;
}

void RecordingCanvas::DrawFocusRect(const TRect& rect) {
    Add(CanvasRecord::FocusRect).rect = rect;
}

int RecordingCanvas::TextWidth(const AnsiString& text) {
    return static_cast<int>(text.size()) * CharWidth(Font);
}

int RecordingCanvas::TextHeight(const AnsiString&) {
    return LineHeight(Font);
}

void RecordingCanvas::DrawTextLine(const TextLine& line, int lineHeight, const TRect* clip) {
    CanvasRecord& r = Add(CanvasRecord::Text);
    // The rectangle's width comes from line.width and its height from the caller's lineHeight, not
    // from TextWidth or TextHeight.
    r.rect = {line.x, line.y, line.x + line.width, line.y + lineHeight};
    r.text = line.text;
    r.underline = line.underline;
    // The clip is copied only when one is given; clipped tells a test whether clip holds anything.
    if (clip) {
        r.clipped = true;
        r.clip = *clip;
    }
}

void RecordingCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    CanvasRecord& r = Add(CanvasRecord::Draw);
    r.rect = {x, y, x + bitmap.Width(), y + bitmap.Height()};
    r.bitmap = bitmap;
}

void RecordingCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    CanvasRecord& r = Add(CanvasRecord::StretchDraw);
    r.rect = rect;
    r.bitmap = bitmap;
}

TColor RecordingCanvas::GetPixel(int x, int y) {
    // A pixel never set reads as clNone.
    auto it = pixels_.find({x, y});
    return it == pixels_.end() ? clNone : it->second;
}

void RecordingCanvas::SetPixel(int x, int y, TColor color) {
    // The map keeps the color as ColorToRGB gives it, while the record keeps the color exactly as
    // passed.
    pixels_[{x, y}] = ColorToRGB(color);
    CanvasRecord& r = Add(CanvasRecord::Pixel);
    r.rect = {x, y, x + 1, y + 1};
    r.color = color;
}
