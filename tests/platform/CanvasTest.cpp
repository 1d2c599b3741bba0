// The Qt-free drawing pieces: the shading curve, text layout, bitmaps and
// the recording canvas.

#include <cmath>
#include <gtest/gtest.h>

#include "Bitmap.h"
#include "Canvas.h"
#include "RecordingCanvas.h"
#include "Shading.h"
#include "TextLayout.h"

namespace {

// The expected values fit channel × (1 − s × (1 − ShadeFactor(x))), truncated: for grey at x = 0
// and s = 0.7 that is 245 × (1 − 0.7 × 0.2031) ≈ 210.2, so 210.
TEST(GradientColor, ShadesEachChannelAndTruncates) {
    struct Case {
        TColor base;
        double x, s;
        bool invert;
        TColor expected;
    };
    const TColor grey = RgbColor(245, 245, 245);
    // With invert set the factor flips: 245 × (1 − 0.7969) ≈ 49.8 at s = 1, truncated to 49.
    const Case cases[] = {
        {grey, 0.0, 0.7, false, RgbColor(210, 210, 210)},
        {grey, 0.5, 0.7, false, RgbColor(214, 214, 214)},
        {grey, 1.0, 0.7, false, RgbColor(136, 136, 136)},
        {grey, 0.3, 0.0, false, grey},
        {grey, 0.0, 1.0, true, RgbColor(49, 49, 49)},
        // Channels are shaded apart: red stays in the low byte.
        {RgbColor(255, 235, 215), 0.0, 1.0, false, RgbColor(203, 187, 171)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientColor(c.base, c.x, c.s, c.invert), c.expected)
            << c.x << " " << c.s << " " << c.invert;
}

TEST(GradientColor, CurveHasItsLightBandNearTheTop) {
    // The four samples are highest near x = 0.103 and lowest at x = 1, so the bottom of an area is
    // shaded darkest.
    EXPECT_NEAR(ShadeFactor(0.0), 0.7969, 1e-4);
    EXPECT_NEAR(ShadeFactor(0.5), 0.8205, 1e-4);
    EXPECT_NEAR(ShadeFactor(1.0), 0.3667, 1e-4);
    EXPECT_NEAR(ShadeFactor(0.103), 0.9907, 1e-3);
}

// The result's top byte must stay zero even for NaN and infinity.
TEST(GradientColor, PositionsOutsideTheBandStillGiveAColour) {
    // A control lower than its background asks for x > 1; an empty area
    // divides by zero. Neither may fail.
    for (double x : {-1.0, 2.0, 1e9, std::nan(""), double(INFINITY)})
        EXPECT_EQ(GradientColor(RgbColor(245, 245, 245), x, 0.7, false) & 0xFF000000u, 0u);
}

int FixedWidth(std::string_view s) {
    return static_cast<int>(s.size()) * 6;
}

TEST(LayoutText, PlacesLinesByFlags) {
    struct Case {
        const char* text;
        TRect rect;
        unsigned flags;
        std::vector<std::pair<AnsiString, TPoint>> lines;
    };
    // Worked placements for the 18-pixel "abc": centred in 10..100 is 10 + (90 − 18) / 2 = 46,
    // right-aligned is 100 − 18 = 82, vertically centred in 5..51 is 5 + (46 − 10) / 2 = 23, and
    // bottom is 51 − 10 = 41; each line advances 10.
    const Case cases[] = {
        {"abc", {10, 5, 100, 50}, DT_LEFT, {{"abc", {10, 5}}}},
        {"abc", {10, 5, 100, 50}, DT_CENTER, {{"abc", {46, 5}}}},
        {"abc", {10, 5, 100, 50}, DT_RIGHT, {{"abc", {82, 5}}}},
        {"abc", {10, 5, 100, 51}, DT_SINGLELINE | DT_VCENTER, {{"abc", {10, 23}}}},
        {"abc", {10, 5, 100, 51}, DT_SINGLELINE | DT_BOTTOM, {{"abc", {10, 41}}}},
        // Vertical placement needs a single line.
        {"abc", {10, 5, 100, 51}, DT_VCENTER, {{"abc", {10, 5}}}},
        {"ab\r\ncd\nef", {0, 0, 100, 50}, 0, {{"ab", {0, 0}}, {"cd", {0, 10}}, {"ef", {0, 20}}}},
        {"ab\r\ncd", {0, 0, 100, 50}, DT_SINGLELINE, {{"ab  cd", {0, 0}}}},
        // 36 pixels hold six characters: breaks fall between words and
        // the blanks at a break vanish.
        {"aa bb cc dd", {0, 0, 36, 0}, DT_WORDBREAK, {{"aa bb", {0, 0}}, {"cc dd", {0, 10}}}},
        {"aa  bb", {0, 0, 18, 0}, DT_WORDBREAK, {{"aa", {0, 0}}, {"bb", {0, 10}}}},
        // A word wider than the rectangle keeps its own line.
        {"abcdefghij x", {0, 0, 36, 0}, DT_WORDBREAK, {{"abcdefghij", {0, 0}}, {"x", {0, 10}}}},
        {"aa bb", {0, 0, 0, 0}, DT_WORDBREAK, {{"aa", {0, 0}}, {"bb", {0, 10}}}},
        {"aa bb", {0, 0, 60, 0}, DT_WORDBREAK | DT_CENTER, {{"aa bb", {15, 0}}}},
        {"", {0, 0, 60, 20}, 0, {}},
    };
    for (const Case& c : cases) {
        TextLayout layout = LayoutText(c.text, c.rect, c.flags, FixedWidth, 10);
        ASSERT_EQ(layout.lines.size(), c.lines.size()) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(layout.lines[i].text, c.lines[i].first) << c.text;
            EXPECT_EQ(layout.lines[i].x, c.lines[i].second.x) << c.text << " line " << i;
            EXPECT_EQ(layout.lines[i].y, c.lines[i].second.y) << c.text << " line " << i;
        }
    }
}

// The rectangle is 27 wide: "aa bbbb" needs 42 and "bbbb c" needs 36, so three lines result; the
// widest is 24 and they are 3 × 10 = 30 tall, both measured from the top-left corner.
TEST(LayoutText, CalcRectGivesTheRectangleTheTextNeeds) {
    TextLayout wrapped =
        LayoutText("aa bbbb c", {3, 4, 30, 4}, DT_CALCRECT | DT_WORDBREAK, FixedWidth, 10);
    EXPECT_EQ(wrapped.bounds, (TRect{3, 4, 3 + 24, 4 + 30})); // "aa", "bbbb", "c"
    EXPECT_EQ(wrapped.height, 30);
    TextLayout empty = LayoutText("", {3, 4, 30, 4}, DT_CALCRECT | DT_WORDBREAK, FixedWidth, 10);
    EXPECT_EQ(empty.bounds, (TRect{3, 4, 3, 4}));
}

TEST(LayoutText, AcceleratorMarksAreNotShownOrMeasured) {
    // A single & marks the next character and && shows one &, so nine characters are shown and
    // measured, 9 × 6 = 54; underline is the index of the marked character in the shown text.
    TextLayout layout = LayoutText("&Ja && Nein", {0, 0, 200, 20}, 0, FixedWidth, 10);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].text, "Ja & Nein");
    EXPECT_EQ(layout.lines[0].underline, 0);
    EXPECT_EQ(layout.lines[0].width, 54);

    // The mark follows "Def" to the second line, and −1 means the first line underlines nothing.
    TextLayout wrapped = LayoutText("Abc &Def", {0, 0, 20, 0}, DT_WORDBREAK, FixedWidth, 10);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0].underline, -1);
    EXPECT_EQ(wrapped.lines[1].underline, 0);

    TextLayout raw = LayoutText("&Ja", {0, 0, 200, 20}, DT_NOPREFIX, FixedWidth, 10);
    EXPECT_EQ(raw.lines[0].text, "&Ja");
    EXPECT_EQ(raw.lines[0].underline, -1);
}

TEST(LayoutText, AcceleratorOfACaption) {
    EXPECT_TRUE(IsAccel('j', "&Ja"));
    EXPECT_TRUE(IsAccel('J', "&ja"));
    EXPECT_TRUE(IsAccel('\xFC', "Zur&\xDC"
                                "ck")); // ü matches Ü
    // In "A&&&x" the pair is a literal and the third & marks x; a trailing & has nothing to mark.
    EXPECT_FALSE(IsAccel('b', "A&&B"));
    EXPECT_TRUE(IsAccel('x', "A&&&x"));
    EXPECT_FALSE(IsAccel('j', "Ja"));
    EXPECT_FALSE(IsAccel('j', "Ja&"));
}

TEST(Bitmap, KeepsContentWhenResizedAndCopiesParts) {
    // SetSize keeps the pixels both sizes share and fills new ones with white; the blue pixel at
    // (1, 1) falls outside the new height.
    TBitmap b(2, 2, clRed);
    b.SetPixel(1, 1, clBlue);
    b.SetSize(3, 1);
    EXPECT_EQ(b.Pixel(0, 0), clRed);
    EXPECT_EQ(b.Pixel(2, 0), clWhite);
    EXPECT_EQ(b.Pixel(0, 1), clNone); // outside

    TBitmap strip(4, 2, clGreen);
    strip.SetPixel(2, 1, clBlue);
    // The arguments are column, row, width and height: the part spans columns 2 to 4 of a 4-wide
    // strip, so its column 2 lies beyond the strip and reads white.
    TBitmap part = strip.Copy(2, 0, 3, 2);
    EXPECT_EQ(part.Pixel(0, 1), clBlue);
    EXPECT_EQ(part.Pixel(2, 0), clWhite); // beyond the strip
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUnlessSet) {
    TBitmap b(3, 3, clWhite);
    b.SetPixel(0, 2, clOlive);
    EXPECT_EQ(b.TransparentColor(), clOlive);
    b.SetTransparentColor(clRed);
    EXPECT_EQ(b.TransparentColor(), clRed);
    b.ReplaceColor(clOlive, clAqua);
    EXPECT_EQ(b.Pixel(0, 2), clAqua);
}

TEST(FontSize, PointsAndPixelsConvertWithRounding) {
    TFont font;
    // Height is in negative pixels; −11 fits 96 pixels per inch, 8 × 96 / 72 ≈ 10.67 rounded, and
    // 600 pixels per inch gives 9 × 600 / 72 = 75.
    font.SetSize(8);
    EXPECT_EQ(font.Height, -11);
    EXPECT_EQ(font.Size(), 8);
    font.PixelsPerInch = 600;
    font.SetSize(9);
    EXPECT_EQ(font.Height, -75);
    // MulDiv rounds halves away from zero, −7.5 to −8, and a zero divisor yields −1.
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(RecordingCanvas, RecordsLinesAndMovesThePen) {
    RecordingCanvas c;
    c.Pen.Color = clRed;
    c.MoveTo(1, 2);
    c.LineTo(10, 2);
    c.LineTo(10, 9);
    EXPECT_EQ(c.PenPos(), (TPoint{10, 9}));
    // Find keeps drawing order; the second line starts where the first LineTo left the pen, and it
    // records the pen's colour.
    auto lines = c.Find(CanvasRecord::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->from, (TPoint{10, 2}));
    EXPECT_EQ(lines[1]->to, (TPoint{10, 9}));
    EXPECT_EQ(lines[1]->pen.Color, clRed);
}

TEST(RecordingCanvas, RecordsTextWithItsFontAndPosition) {
    RecordingCanvas c;
    c.Font.Name = "Arial";
    c.Font.Height = 20;
    c.Font.Style = fsBold;
    c.TextOut(5, 7, "Rang");
    // Characters here measure 10 pixels: "Rang" is 40 wide, TextOut leaves the pen at its right
    // end, and its rectangle is Font.Height tall.
    EXPECT_EQ(c.PenPos(), (TPoint{5 + 40, 7}));
    TRect r{0, 0, 100, 100};
    c.DrawText("Seite 1", r, DT_RIGHT);
    auto texts = c.Find(CanvasRecord::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->rect, (TRect{5, 7, 45, 27}));
    EXPECT_EQ(texts[0]->font.Name, "Arial");
    EXPECT_EQ(texts[0]->font.Style, fsBold);
    // Right-aligned, "Seite 1" takes 7 × 10 = 70 of the 100 pixels and so starts at 30.
    EXPECT_EQ(texts[1]->rect.Left, 30);
    EXPECT_TRUE(texts[1]->clipped);
    EXPECT_EQ(c.AllText(), "Rang|Seite 1");
}

TEST(RecordingCanvas, ResolvesSystemColoursAndKeepsPixels) {
    RecordingCanvas c;
    EXPECT_EQ(c.ColorToRGB(clBtnFace), RgbColor(192, 192, 192));
    EXPECT_EQ(c.ColorToRGB(RgbColor(1, 2, 3)), RgbColor(1, 2, 3));
    c.SetPixel(3, 4, clBtnShadow);
    EXPECT_EQ(c.GetPixel(3, 4), RgbColor(128, 128, 128));
    EXPECT_EQ(c.GetPixel(4, 4), clNone);
}

} // namespace
