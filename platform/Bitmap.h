#pragma once
// A picture in memory: rows of opaque pixels, top row first. Glyphs,
// check-box images, sponsor pictures and one-pixel-wide gradient strips are
// kept in it and drawn on a canvas. A transparent bitmap leaves out every
// pixel of its transparent colour when drawn.

#include <cstdint>
#include <vector>

#include "Colors.h"

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height, TColor fill = clWhite);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    // Keeps what lies inside both the old and the new size at its place;
    // new pixels are white. Negative sizes count as 0.
    void SetSize(int width, int height);
    void Fill(TColor color);

    // A plain colour (0x00BBGGRR). Reading outside the picture gives clNone;
    // writing there does nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // The part (x, y, width, height) as a new bitmap; parts outside this
    // one stay white.
    TBitmap Copy(int x, int y, int width, int height) const;
    // Draws source with its top-left corner at (x, y), clipped to this one.
    void Paste(const TBitmap& source, int x, int y);
    // Every pixel of colour from becomes colour to.
    void ReplaceColor(TColor from, TColor to);

    bool Transparent = false;
    // The colour a transparent bitmap leaves out: the one set, or with
    // clDefault its bottom-left pixel.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color) { transparentColor_ = color; }

    // Pixels as 0xFFRRGGBB words (the layout image libraries call ARGB32),
    // Width() per row.
    const std::uint32_t* Bits() const { return pixels_.data(); }
    std::uint32_t* Bits() { return pixels_.data(); }

    bool operator==(const TBitmap& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    TColor transparentColor_ = clDefault;
};

// A TColor and the 0xFFRRGGBB word of the same colour.
constexpr std::uint32_t ColorToArgb(TColor c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr TColor ArgbToColor(std::uint32_t argb) {
    return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
}
