/*
 * Stores a picture as row-major 0xFFRRGGBB words with width_ words per row, converting TColor on
 * every read and write. SetSize reallocates and copies the overlap row by row, Copy is built on
 * Paste with a negative offset, and TransparentColor falls back to a pixel when no colour is set.
 */
#include "Bitmap.h"

#include <algorithm>

// SetSize from 0×0 creates white pixels, which Fill then overwrites.
TBitmap::TBitmap(int width, int height, TColor fill) {
    SetSize(width, height);
    Fill(fill);
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size returns early and keeps the pixels untouched.
    if (width == width_ && height == height_)
        return;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height),
                                      ColorToArgb(clWhite));
    // The row stride changes with the width, so the overlap is copied row by row; for 4×2 resized
    // to 2×3, rows 0 and 1 keep their first two pixels and row 2 is white.
    int keepW = std::min(width, width_);
    int keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepW,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
}

void TBitmap::Fill(TColor color) {
    std::fill(pixels_.begin(), pixels_.end(), ColorToArgb(color));
}

TColor TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return clNone;
    return ArgbToColor(pixels_[static_cast<size_t>(y) * width_ + x]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<size_t>(y) * width_ + x] = ColorToArgb(color);
}

TBitmap TBitmap::Copy(int x, int y, int width, int height) const {
    TBitmap part(width, height);
    // Offsetting by (-x, -y) puts source pixel (x, y) at (0, 0); Copy(2, 1, 3, 3) from a 4×4 fills
    // columns 0 to 1 and leaves column 2 white.
    part.Paste(*this, -x, -y);
    part.Transparent = Transparent;
    part.transparentColor_ = transparentColor_;
    return part;
}

void TBitmap::Paste(const TBitmap& source, int x, int y) {
    int x0 = std::max(x, 0);
    int y0 = std::max(y, 0);
    int x1 = std::min(x + source.width_, width_);
    int y1 = std::min(y + source.height_, height_);
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx)
            pixels_[static_cast<size_t>(ty) * width_ + tx] =
                source.pixels_[static_cast<size_t>(ty - y) * source.width_ + (tx - x)];
}

void TBitmap::ReplaceColor(TColor from, TColor to) {
    std::uint32_t f = ColorToArgb(from);
    std::uint32_t t = ColorToArgb(to);
    std::replace(pixels_.begin(), pixels_.end(), f, t);
}

TColor TBitmap::TransparentColor() const {
    if (transparentColor_ != clDefault)
        return transparentColor_;
    // Rows run top first, so (0, height_ - 1) is the bottom-left pixel; an empty bitmap with no
    // colour set gives clNone.
    return Empty() ? clNone : Pixel(0, height_ - 1);
}
