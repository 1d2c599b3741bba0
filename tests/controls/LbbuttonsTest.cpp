// The button face painter: faces of each style in each state, checked at
// chosen pixels, and where caption and glyph go.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "TestPalette.h"

#include "Lbbuttons.h"
#include "QtCanvas.h"
#include "RecordingCanvas.h"

namespace {

// The default size of a TLbButton, so pixel positions here match those of the control.
constexpr int W = 100, H = 23;
// What clBtnFace comes out as through TestPalette; the default and flat faces expect it.
const TColor Face = RgbColor(212, 208, 200);

// Each state is painted on its own: Down sets only down, Hot sets only hot, and Disabled clears
// enabled.
enum State { Up, Down, Hot, Disabled };

// Defaults for hand-built colours; FromStyle overwrites all five colours and the flat flag.
struct Colours {
    TColor color = clBtnFace, light = clWhite, shadow = clGray, down = clNone, hot = clNone;
    bool flat = false;
    TLbButtonStyle style = bsNormal;
};

// Quicken wins over modern when the style is chosen. The font colour is read and then dropped.
Colours FromStyle(TLbColorStyle colorStyle) {
    Colours c;
    TColor font = clBlack;
    bool modern = false, quicken = false;
    GetPreDefinedColors(colorStyle, c.color, c.light, c.shadow, c.down, c.hot, font, c.flat, modern,
                        quicken);
    c.style = quicken ? bsQuicken : (modern ? bsModern : bsNormal);
    return c;
}

// The face on an image prefilled with the key colour, as the control
// paints it. Hot faces are painted at the full fade step.
QImage PaintFace(const Colours& c, State state, TLbButtonStyle style, int fadeStep = -1) {
    // The image starts filled with the key colour 0xFF00FF, so any pixel the painter leaves
    // untouched reads back as that key.
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    QtCanvas canvas(painter, TestPalette());
    // -1 picks the state's own step, 8 when hot and 0 otherwise; the blending tests pass a step
    // explicitly.
    if (fadeStep < 0)
        fadeStep = state == Hot ? 8 : 0;
    // No glyph, a glyph count of 0 and an empty caption, so only the frame and fill are painted.
    LbPaintButton(canvas, W, H, fadeStep, 0, TBitmap(), state == Down, state == Hot, false,
                  state != Disabled, c.flat, false, false, style, c.color, c.down, c.hot, c.light,
                  c.shadow, TFont(), blGlyphLeft, "", taCenter);
    return image;
}

// Converts back to TColor so the expected values can be compared as plain numbers.
TColor At(const QImage& image, int x, int y) {
    return FromQColor(image.pixelColor(x, y));
}

struct PixelCase {
    const char* name;
    TLbColorStyle colorStyle;
    TLbButtonStyle style;
    State state;
    // The points to check and the colour each must have; points not listed are not checked.
    std::vector<std::pair<TPoint, TColor>> pixels;
};

TEST(LbPaintButton, FacesOfEachColourStyleInEachState) {
    // key is the colour PaintFace fills the image with.
    const TColor grey = 0x808080, white = 0xFFFFFF, black = 0, key = 0xFF00FF;
    const TColor flatLine = 0xB59284, flatHot = 0xDED3D6;
    const TColor chrome = 0xC0C0C0;
    const TColor quicken = 0x603000, quickenDown = 0xAD6529, quickenHot = 0xCEAE9C;
    const PixelCase cases[] = {
        // Classic raised button: light top-left, shadow bottom-right.
        {"default up",
         lcsDefault,
         bsNormal,
         Up,
         {{{50, 10}, Face},
          {{0, 0}, white},
          {{0, 22}, white},
          {{99, 0}, grey},
          {{99, 22}, grey},
          {{50, 22}, grey}}},
        {"default down",
         lcsDefault,
         bsNormal,
         Down,
         {{{50, 10}, Face}, {{0, 0}, grey}, {{99, 22}, white}}},
        {"default hot", lcsDefault, bsNormal, Hot, {{{50, 10}, Face}, {{0, 0}, white}}},
        {"default disabled",
         lcsDefault,
         bsNormal,
         Disabled,
         {{{50, 10}, Face}, {{0, 0}, white}, {{99, 22}, grey}}},
        // Flat styles: no frame until hot or pressed; a disabled flat
        // button has none.
        {"flat up",
         lcsUltraFlat1,
         bsNormal,
         Up,
         {{{50, 10}, Face}, {{0, 0}, Face}, {{99, 22}, Face}}},
        {"flat hot",
         lcsUltraFlat1,
         bsNormal,
         Hot,
         {{{50, 10}, flatHot}, {{0, 0}, flatLine}, {{99, 22}, flatLine}}},
        {"flat down", lcsUltraFlat1, bsNormal, Down, {{{50, 10}, flatLine}, {{0, 0}, flatLine}}},
        {"flat disabled", lcsUltraFlat1, bsNormal, Disabled, {{{50, 10}, Face}, {{0, 0}, Face}}},
        {"flat xp hot",
         lcsUltraFlatXP,
         bsNormal,
         Hot,
         {{{50, 10}, 0xD2BDB6}, {{0, 0}, 0xB59284}, {{99, 22}, 0xB59285}}},
        // Modern: two gradients inside a rounded frame; the corners keep
        // the key colour. The upper band ends at y 5 (23 div 4).
        // The inner frame at y 1 is drawn in the face colour. With fewer
        // rows than bands, each row shows the last band that reached it.
        {"chrome up",
         lcsChrome,
         bsModern,
         Up,
         {{{50, 1}, chrome},
          {{50, 2}, 0xEAEAEA},
          {{50, 5}, 0xC2C2C2},
          {{50, 20}, 0xFAFAFA},
          {{50, 21}, chrome},
          {{50, 0}, grey},
          {{0, 11}, grey},
          {{99, 11}, grey},
          {{50, 22}, grey},
          {{0, 0}, key}}},
        {"chrome down",
         lcsChrome,
         bsModern,
         Down,
         {{{50, 1}, grey}, {{50, 6}, 0xC2C2C2}, {{0, 0}, key}}},
        {"chrome hot", lcsChrome, bsModern, Hot, {{{50, 1}, chrome}}},
        {"chrome disabled", lcsChrome, bsModern, Disabled, {{{50, 1}, chrome}, {{50, 0}, grey}}},
        {"gold hot", lcsGold, bsModern, Hot, {{{50, 1}, 0x00DFDF}}},
        {"gold disabled", lcsGold, bsModern, Disabled, {{{50, 1}, 0x00C0C0}}},
        {"blue up", lcsBlue, bsModern, Up, {{{50, 1}, 0xFF8000}, {{50, 0}, 0xFF0000}}},
        {"red up", lcsRed, bsModern, Up, {{{50, 1}, 0x0000FF}, {{50, 0}, 0x0000C0}}},
        {"aqua up", lcsAqua, bsModern, Up, {{{50, 1}, 0xECCE94}, {{50, 0}, black}}},
        // Quicken: a filled rounded face one pixel short on the right (no
        // pen), lines above and below that stop short of the corners.
        {"quicken up",
         lcsQuicken,
         bsQuicken,
         Up,
         {{{50, 10}, quicken},
          {{50, 0}, chrome},
          {{50, 22}, chrome},
          {{2, 0}, key},
          {{99, 10}, key},
          {{0, 0}, key}}},
        {"quicken down", lcsQuicken, bsQuicken, Down, {{{50, 10}, quickenDown}}},
        {"quicken hot", lcsQuicken, bsQuicken, Hot, {{{50, 10}, quickenHot}}},
        {"quicken disabled", lcsQuicken, bsQuicken, Disabled, {{{50, 10}, quicken}}},
        // The classic look's old style: a two-line frame.
        {"old up",
         lcsDefault,
         bsOld,
         Up,
         {{{50, 10}, Face},
          {{0, 0}, white},
          {{98, 10}, grey},
          {{99, 10}, black},
          {{0, 22}, black},
          {{50, 21}, grey}}},
        {"old down",
         lcsDefault,
         bsOld,
         Down,
         {{{0, 0}, black}, {{1, 10}, grey}, {{50, 1}, grey}, {{99, 10}, white}}},
        {"encarta down", lcsDefault, bsEncarta, Down, {{{0, 0}, grey}, {{99, 22}, white}}},
        {"shape", lcsDefault, bsShape, Up, {{{50, 10}, key}, {{0, 0}, key}}},
    };
    // Colours come from the colour style, but the style argument is the case's own, so bsOld,
    // bsEncarta and bsShape are painted with the default colours. On a failure the actual colour
    // is printed in hex.
    for (const PixelCase& c : cases) {
        QImage face = PaintFace(FromStyle(c.colorStyle), c.state, c.style);
        for (const auto& [p, expected] : c.pixels)
            EXPECT_EQ(At(face, p.x, p.y), expected) << c.name << " at " << p.x << "," << p.y
                                                    << std::hex << " got " << At(face, p.x, p.y);
    }
}

// Step 0 paints the plain gold face, 192 in each channel gold uses. The full step 8 gives the
// 0x00DFDF that the gold hot case expects.
TEST(LbPaintButton, FadeStepBlendsTowardsTheHotColour) {
    Colours gold = FromStyle(lcsGold);
    // Half way from 0xC0 to 0xDF is 207.5, truncated.
    EXPECT_EQ(At(PaintFace(gold, Hot, bsModern, 4), 50, 1), RgbColor(207, 207, 0));
    EXPECT_EQ(At(PaintFace(gold, Up, bsModern, 0), 50, 1), RgbColor(192, 192, 0));
    // Without a hot colour the step changes nothing.
    Colours chrome = FromStyle(lcsChrome);
    EXPECT_EQ(At(PaintFace(chrome, Hot, bsModern, 4), 50, 1), 0xC0C0C0u);
}

TEST(LbPaintButton, PressedFaceTakesASystemColourResolved) {
    // RecordingCanvas keeps each drawing call; the first rectangle is the face fill.
    RecordingCanvas canvas(W, H);
    LbPaintButton(canvas, W, H, 0, 0, TBitmap(), true, false, false, true, false, false, false,
                  bsNormal, clBtnFace, clHighlight, clNone, clWhite, clGray, TFont(), blGlyphLeft,
                  "", taCenter);
    auto fills = canvas.Find(CanvasRecord::Rectangle);
    ASSERT_FALSE(fills.empty());
    // A down colour given as a system colour reaches the canvas as a concrete value, not as
    // clHighlight itself.
    EXPECT_EQ(fills[0]->brush.Color, ClassicSysColor(13));
}

// A strip of four 10 by 8 images in red, green, blue and yellow, with an
// olive corner that is left out.
TBitmap FourImages() {
    // Image i covers x from 10 * i to 10 * i + 9. The olive pixel at (0, 7) is the bottom-left of
    // image 0.
    TBitmap strip(40, 8);
    const TColor colours[] = {clRed, clLime, clBlue, clYellow};
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                strip.SetPixel(i * 10 + x, y, colours[i]);
    strip.SetPixel(0, 7, clOlive);
    return strip;
}

// With the caption OK and no arrow, the last Draw record is the glyph image; the function returns
// nullptr when nothing was drawn.
const CanvasRecord* PaintRecorded(RecordingCanvas& canvas, int numGlyphs, const TBitmap& glyph,
                                  bool down, bool hot, bool enabled) {
    LbPaintButton(canvas, W, H, 0, numGlyphs, glyph, down, hot, false, enabled, false, false, false,
                  bsNormal, clBtnFace, clNone, clNone, clWhite, clGray, TFont(), blGlyphLeft, "OK",
                  taCenter);
    auto draws = canvas.Find(CanvasRecord::Draw);
    return draws.empty() ? nullptr : draws.back();
}

// From the table: disabled shows image 1 and wins over down, down shows image 2, hot shows image 3
// and up shows image 0. An image the strip does not hold falls back to image 0. For example, three
// images with hot asks for image 3, which is missing, so red shows.
TEST(LbPaintButton, GlyphImageFollowsTheState) {
    struct Case {
        int numGlyphs;
        bool down, hot, enabled;
        TColor shown;
    };
    // Images: 0 red, 1 lime, 2 blue, 3 yellow; the strip holds numGlyphs of them.
    const Case cases[] = {
        {4, false, false, true, clRed},
        {4, false, true, true, clYellow},
        {4, true, true, true, clBlue},
        {4, true, false, false, clLime},
        {3, false, true, true, clRed},
        {2, true, false, true, clRed},
        {2, false, false, false, clLime},
        // Image 1 of a one-image strip lies beyond it: image 0 shows.
        {1, false, false, false, clRed},
    };
    TBitmap strip = FourImages();
    for (const Case& c : cases) {
        // Copy keeps only the first numGlyphs images; for example, 2 gives a 20 by 8 strip of red
        // and lime.
        TBitmap glyph = strip.Copy(0, 0, c.numGlyphs * 10, 8);
        RecordingCanvas canvas(W, H);
        const CanvasRecord* draw =
            PaintRecorded(canvas, c.numGlyphs, glyph, c.down, c.hot, c.enabled);
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->bitmap.Width(), 10);
        // (5, 3) lies inside the 10 by 8 image, away from the olive corner.
        EXPECT_EQ(draw->bitmap.Pixel(5, 3), c.shown) << c.numGlyphs << c.down << c.hot << c.enabled;
        EXPECT_TRUE(draw->bitmap.Transparent);
        // The transparent colour is the bottom-left pixel of the image that was actually drawn.
        EXPECT_EQ(draw->bitmap.TransparentColor(), draw->bitmap.Pixel(0, 7));
    }
}

// Down and disabled together are painted as disabled: exactly one caption draw, in 0x808080.
TEST(LbPaintButton, DisabledFaceIsNeverPressedAndGreysItsCaption) {
    RecordingCanvas canvas(W, H);
    LbPaintButton(canvas, W, H, 0, 0, TBitmap(), true, false, false, false, false, false, false,
                  bsNormal, clBtnFace, clRed, clNone, clWhite, clGray, TFont(), blGlyphLeft, "OK",
                  taCenter);
    auto texts = canvas.Find(CanvasRecord::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->font.Color, 0x808080u);
    // Not moved: the same place as an enabled, unpressed face.
    RecordingCanvas up(W, H);
    LbPaintButton(up, W, H, 0, 0, TBitmap(), false, false, false, true, false, false, false,
                  bsNormal, clBtnFace, clRed, clNone, clWhite, clGray, TFont(), blGlyphLeft, "OK",
                  taCenter);
    EXPECT_EQ(texts[0]->rect, up.Find(CanvasRecord::Text)[0]->rect);
    // And the pressed colour is not used.
    EXPECT_EQ(canvas.Find(CanvasRecord::Rectangle)[0]->brush.Color, ClassicSysColor(15));
}

// Pressing a bsEncarta face makes the caption bold, while its top stays where the unpressed face
// has it.
TEST(LbPaintButton, EncartaTurnsBoldInsteadOfMoving) {
    RecordingCanvas down(W, H), up(W, H);
    for (auto [canvas, pressed] : {std::pair{&down, true}, std::pair{&up, false}})
        LbPaintButton(*canvas, W, H, 0, 0, TBitmap(), pressed, false, false, true, false, false,
                      false, bsEncarta, clBtnFace, clNone, clNone, clWhite, clGray, TFont(),
                      blGlyphLeft, "OK", taCenter);
    const CanvasRecord* pressedText = down.Find(CanvasRecord::Text)[0];
    const CanvasRecord* upText = up.Find(CanvasRecord::Text)[0];
    EXPECT_TRUE(pressedText->font.Style & fsBold);
    EXPECT_FALSE(upText->font.Style & fsBold);
    EXPECT_EQ(pressedText->rect.Top, upText->rect.Top);
}

// The last bool, true here, asks for the popup arrow. With W 100 and H 23 its rect is {89, 10, 94,
// 13}: it starts 11 pixels from the right edge and ends 6 from it, and H / 2 = 11 gives rows 10 to
// 13.
TEST(LbPaintButton, PopupArrowSitsAtTheRightEdge) {
    RecordingCanvas canvas(W, H);
    LbPaintButton(canvas, W, H, 0, 0, TBitmap(), false, false, false, true, false, false, true,
                  bsNormal, clBtnFace, clNone, clNone, clWhite, clGray, TFont(), blGlyphLeft, "",
                  taCenter);
    auto draws = canvas.Find(CanvasRecord::Draw);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->rect, (TRect{W - 11, H / 2 - 1, W - 6, H / 2 + 2}));
    EXPECT_TRUE(draws[0]->bitmap.Transparent);
}

// Text measured at 5 pixels a character, 11 pixels a line.
int Measure(std::string_view s) {
    return static_cast<int>(s.size()) * 5;
}

// Each case lays out an 18 by 18 glyph and 11-pixel lines on a 100 by 23 face with 4-pixel
// margins. For left centre, glyph, 4-pixel gap and "OK" at 10 pixels take 32, so the glyph starts
// at (100 - 32) / 2 = 34 and at y (23 - 18) / 2 = 2. The text spans 4 + 18 + 4 = 26 to 96 across
// and (23 - 11) / 2 = 6 to 17 down. Left right gives 100 - 4 - 32 = 64, and right centre puts the
// glyph after the text at 34 + 10 + 4 = 48.
TEST(LbLayoutFace, PlacesGlyphAndCaption) {
    struct Case {
        const char* name;
        TLbButtonLayout layout;
        TAlignment alignment;
        const char* caption;
        int press;
        bool wordWrap;
        TLbButtonStyle style;
        TPoint glyph;
        TRect text;
    };
    const Case cases[] = {
        {"left centre", blGlyphLeft, taCenter, "OK", 0, false, bsNormal, {34, 2}, {26, 6, 96, 17}},
        {"left left",
         blGlyphLeft,
         taLeftJustify,
         "OK",
         0,
         false,
         bsNormal,
         {4, 2},
         {26, 6, 96, 17}},
        {"left right",
         blGlyphLeft,
         taRightJustify,
         "OK",
         0,
         false,
         bsNormal,
         {64, 2},
         {26, 6, 96, 17}},
        {"left pressed", blGlyphLeft, taCenter, "OK", 1, false, bsNormal, {35, 3}, {27, 7, 97, 18}},
        {"left wrapped",
         blGlyphLeft,
         taRightJustify,
         "OK",
         0,
         true,
         bsNormal,
         {4, 2},
         {26, 6, 96, 17}},
        {"left no caption",
         blGlyphLeft,
         taRightJustify,
         "",
         0,
         false,
         bsNormal,
         {78, 2},
         {26, 11, 96, 11}},
        {"left no caption, left",
         blGlyphLeft,
         taLeftJustify,
         "",
         0,
         false,
         bsNormal,
         {4, 2},
         {26, 11, 96, 11}},
        {"right centre", blGlyphRight, taCenter, "OK", 0, false, bsNormal, {48, 2}, {4, 6, 74, 17}},
        {"right left",
         blGlyphRight,
         taLeftJustify,
         "OK",
         0,
         false,
         bsNormal,
         {18, 2},
         {4, 6, 74, 17}},
        {"right right",
         blGlyphRight,
         taRightJustify,
         "OK",
         0,
         false,
         bsNormal,
         {78, 2},
         {4, 6, 74, 17}},
        {"top", blGlyphTop, taCenter, "OK", 0, false, bsNormal, {41, -5}, {4, 13, 96, 24}},
        {"top right",
         blGlyphTop,
         taRightJustify,
         "OK",
         0,
         false,
         bsNormal,
         {78, -5},
         {4, 13, 96, 24}},
        {"bottom", blGlyphBottom, taCenter, "OK", 0, false, bsNormal, {41, 6}, {4, -5, 96, 6}},
        {"shape", blGlyphLeft, taLeftJustify, "OK", 1, false, bsShape, {41, 2}, {1, 7, 100, 23}},
    };
    // A press of 1 moves glyph and text by one pixel. A wrapped caption puts the glyph at the left
    // margin whatever the alignment. Without a caption the text rect shrinks to zero height at row
    // 11, and right justification puts the glyph at 100 - 4 - 18 = 78.
    for (const Case& c : cases) {
        LbFaceLayout l = LbLayoutFace(W, H, c.press, 18, 18, c.wordWrap, c.style, c.layout,
                                      c.alignment, c.caption, Measure, 11);
        EXPECT_EQ(l.glyph, c.glyph) << c.name << " glyph at " << l.glyph.x << "," << l.glyph.y;
        EXPECT_EQ(l.textRect, c.text)
            << c.name << " text " << l.textRect.Left << "," << l.textRect.Top << ","
            << l.textRect.Right << "," << l.textRect.Bottom;
    }
    // A bsShape face centres its text with word breaks even when the alignment asks for left.
    LbFaceLayout shape = LbLayoutFace(W, H, 0, 18, 18, false, bsShape, blGlyphLeft, taLeftJustify,
                                      "OK", Measure, 11);
    EXPECT_EQ(shape.textFlags, DT_CENTER | DT_WORDBREAK);
}

TEST(LbLayoutFace, ShortensALongCaptionUnlessWrapped) {
    // Each letter measures 5 pixels, so all 26 letters would need 130.
    const AnsiString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // 92 pixels hold 18 characters; with a side glyph 70 hold 14.
    EXPECT_EQ(
        LbLayoutFace(W, H, 0, 0, 0, false, bsNormal, blGlyphLeft, taCenter, alphabet, Measure, 11)
            .caption,
        alphabet.substr(0, 18));
    // 92 is 100 less two 4-pixel margins, and 70 is 92 less the 18-pixel glyph and its 4-pixel
    // gap. 19 letters would take 95 and 15 would take 75.
    EXPECT_EQ(
        LbLayoutFace(W, H, 0, 18, 18, false, bsNormal, blGlyphLeft, taCenter, alphabet, Measure, 11)
            .caption,
        alphabet.substr(0, 14));
    // The 24 characters measure 120 pixels, more than the 92 available, so with word wrap the
    // caption stays whole and breaks onto two 11-pixel lines.
    LbFaceLayout wrapped = LbLayoutFace(W, 40, 0, 0, 0, true, bsNormal, blGlyphTop, taCenter,
                                        "Startzeiten neu zuweisen", Measure, 11);
    EXPECT_EQ(wrapped.caption, "Startzeiten neu zuweisen");
    EXPECT_EQ(wrapped.textHeight, 22); // two lines
    // A face narrower than its margins measures against width 0.
    EXPECT_EQ(LbLayoutFace(6, H, 0, 0, 0, false, bsNormal, blGlyphLeft, taCenter, "OK", Measure, 11)
                  .caption,
              "");
}

// lcsCustom keeps the five colours passed in but still sets the font to black and clears all three
// flags.
TEST(GetPreDefinedColors, SetsFlagsAndKeepsCustomColours) {
    TColor color = 1, light = 2, shadow = 3, down = 4, hot = 5, font = 6;
    bool flat = true, modern = true, quicken = true;
    GetPreDefinedColors(lcsCustom, color, light, shadow, down, hot, font, flat, modern, quicken);
    EXPECT_EQ(std::vector<TColor>({color, light, shadow, down, hot}),
              std::vector<TColor>({1, 2, 3, 4, 5}));
    EXPECT_EQ(font, clBlack);
    EXPECT_FALSE(flat || modern || quicken);

    struct Flags {
        TLbColorStyle style;
        bool flat, modern, quicken;
    };
    const Flags table[] = {
        {lcsGold, false, true, false},       {lcsChrome, false, true, false},
        {lcsBlue, false, true, false},       {lcsRed, false, true, false},
        {lcsAqua, false, true, false},       {lcsUltraFlat1, true, false, false},
        {lcsUltraFlat2, true, false, false}, {lcsUltraFlatXP, true, false, false},
        {lcsDefault, false, false, false},   {lcsQuicken, false, false, true},
    };
    // The variables carry over from row to row, so each row must set every flag and the font
    // itself; the font is white only for quicken.
    for (const Flags& f : table) {
        GetPreDefinedColors(f.style, color, light, shadow, down, hot, font, flat, modern, quicken);
        EXPECT_EQ(flat, f.flat) << f.style;
        EXPECT_EQ(modern, f.modern) << f.style;
        EXPECT_EQ(quicken, f.quicken) << f.style;
        EXPECT_EQ(font, f.style == lcsQuicken ? clWhite : clBlack) << f.style;
    }
}

} // namespace
