// The canvas over QPainter, checked pixel by pixel on images.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

#include "TestPalette.h"

#include "Convert.h"
#include "Printer.h"
#include "QtAnsi.h"
#include "QtCanvas.h"
#include "RunTool.h"
#include "TempDir.h"

namespace {

// An image, white, with a painter and a canvas on it.
struct Surface {
    explicit Surface(int w = 40, int h = 30) : image(w, h, QImage::Format_RGB32) {
        image.fill(Qt::white);
        painter.begin(&image);
        canvas = std::make_unique<QtCanvas>(painter, TestPalette());
    }
    TColor At(int x, int y) { return FromQColor(image.pixelColor(x, y)); }
    QImage image;
    QPainter painter;
    std::unique_ptr<QtCanvas> canvas;
};

TEST(QtCanvas, LineToLeavesOutItsEndPixel) {
    struct Case {
        TPoint from, to;
        std::vector<TPoint> drawn, left;
    };
    const Case cases[] = {
        {{2, 3}, {8, 3}, {{2, 3}, {7, 3}}, {{8, 3}, {1, 3}}},
        {{8, 5}, {2, 5}, {{8, 5}, {3, 5}}, {{2, 5}, {9, 5}}},
        {{4, 2}, {4, 9}, {{4, 2}, {4, 8}}, {{4, 9}}},
        {{4, 9}, {4, 2}, {{4, 9}, {4, 3}}, {{4, 2}}},
        {{1, 1}, {6, 6}, {{1, 1}, {5, 5}}, {{6, 6}}},
    };
    for (const Case& c : cases) {
        Surface s;
        s.canvas->Pen.Color = clRed;
        s.canvas->MoveTo(c.from.x, c.from.y);
        s.canvas->LineTo(c.to.x, c.to.y);
        for (TPoint p : c.drawn)
            EXPECT_EQ(s.At(p.x, p.y), clRed) << p.x << "," << p.y;
        for (TPoint p : c.left)
            EXPECT_EQ(s.At(p.x, p.y), clWhite) << p.x << "," << p.y;
    }
}

TEST(QtCanvas, RectanglesExcludeTheirRightAndBottomEdge) {
    Surface s;
    s.canvas->Brush.SetColor(clBlue);
    s.canvas->FillRect({2, 2, 6, 5});
    EXPECT_EQ(s.At(2, 2), clBlue);
    EXPECT_EQ(s.At(5, 4), clBlue);
    EXPECT_EQ(s.At(6, 4), clWhite);
    EXPECT_EQ(s.At(5, 5), clWhite);

    s.canvas->Pen.Color = clRed;
    s.canvas->Brush.SetColor(clLime);
    s.canvas->Rectangle(10, 10, 20, 16);
    EXPECT_EQ(s.At(10, 10), clRed);
    EXPECT_EQ(s.At(19, 15), clRed);
    EXPECT_EQ(s.At(15, 13), clLime);
    EXPECT_EQ(s.At(20, 12), clWhite);
    EXPECT_EQ(s.At(15, 16), clWhite);

    // Without a pen the filled area loses its last column and row.
    s.canvas->Pen.Style = psClear;
    s.canvas->Rectangle(25, 10, 30, 15);
    EXPECT_EQ(s.At(25, 10), clLime);
    EXPECT_EQ(s.At(28, 13), clLime);
    EXPECT_EQ(s.At(29, 12), clWhite);
    EXPECT_EQ(s.At(27, 14), clWhite);

    // A clear brush fills nothing.
    s.canvas->Brush.Style = bsClear;
    s.canvas->FillRect({0, 20, 10, 25});
    EXPECT_EQ(s.At(3, 22), clWhite);
}

TEST(QtCanvas, RoundRectOutlinesAndLeavesTheCornersOut) {
    Surface s;
    s.canvas->Brush.Style = bsClear;
    s.canvas->Pen.Color = clRed;
    s.canvas->RoundRect(0, 0, 30, 20, 6, 6);
    EXPECT_EQ(s.At(15, 0), clRed);
    EXPECT_EQ(s.At(15, 19), clRed);
    EXPECT_EQ(s.At(0, 10), clRed);
    EXPECT_EQ(s.At(29, 10), clRed);
    EXPECT_EQ(s.At(0, 0), clWhite);
    EXPECT_EQ(s.At(15, 10), clWhite);
}

TEST(QtCanvas, ResolvesSystemColoursFromThePalette) {
    Surface s;
    EXPECT_EQ(s.canvas->ColorToRGB(clBtnFace), RgbColor(212, 208, 200));
    EXPECT_EQ(s.canvas->ColorToRGB(cl3DDkShadow), RgbColor(0, 0, 0));
    // An index without a palette role keeps the classic value.
    EXPECT_EQ(s.canvas->ColorToRGB(clActiveCaption), RgbColor(0, 0, 128));
    s.canvas->Brush.SetColor(clBtnFace);
    s.canvas->FillRect({0, 0, 4, 4});
    EXPECT_EQ(s.At(1, 1), RgbColor(212, 208, 200));
    // Red lives in the low byte.
    EXPECT_EQ(ToQColor(0x0000FF, TestPalette()), QColor(255, 0, 0));
}

TEST(QtCanvas, TextBackgroundFollowsTheBrush) {
    Surface s(80, 30);
    s.canvas->Font.Height = -12;
    s.canvas->Brush.SetColor(clYellow);
    s.canvas->TextOut(2, 2, "   ");
    EXPECT_EQ(s.At(4, 6), clYellow);
    EXPECT_EQ(s.canvas->PenPos().x, 2 + s.canvas->TextWidth("   "));
    s.canvas->Brush.Style = bsClear;
    s.canvas->TextOut(40, 2, "   ");
    EXPECT_EQ(s.At(42, 6), clWhite);
}

TEST(QtCanvas, FontHeightsAreCellsWhenPositive) {
    Surface s;
    s.canvas->Font.Name = "Arial";
    s.canvas->Font.Height = 40;
    EXPECT_NEAR(s.canvas->TextHeight("Xg"), 40, 1);
    s.canvas->Font.Height = -40;
    EXPECT_GT(s.canvas->TextHeight("Xg"), 42);
    int regular = s.canvas->TextWidth("Rangliste");
    s.canvas->Font.Style = fsBold;
    EXPECT_GT(s.canvas->TextWidth("Rangliste"), regular);
}

// Texts are measured and drawn from one shaping of their own, figures from
// a table of their glyphs: they must come out as QPainter draws them, at
// every resolution, after a measure in another font too, with smoothed
// edges and without, on images (lines of either direction) and widgets
// (left to right).
TEST(QtCanvas, TextsMeasureAndDrawAsQtDrawsThem) {
    struct Case {
        int height;
        TFontStyles style;
        AnsiString text;
    };
    const Case cases[] = {
        {-11, 0, "Reiterin M\xFCller 12"},
        {-9, fsBold | fsItalic, "12.5 "}, // trailing blank counts in the width
        {-13, fsItalic, " Seite 1 von 17"},
        {20, 0, "fi ffl \x80 \x85 \xC4rger"},
        {-16, fsBold, "WAVE Ta"},
        {-12, fsUnderline, "Rangliste"}, // decorations take QPainter's own way
        {-12, 0, "Zeile\teins"},
        {-12, 0, ""},
        {-40, 0, "1041"}, // large glyphs are drawn from their outlines
        // Figures are set from a table of their glyphs.
        {-11, 0, "0123456789"},
        {-11, 0, "-12,5"},
        {-7, fsItalic, "01:23.45"},
        {-3, fsItalic, "10.5"},
        {-1, 0, "1253"},
        {-2, fsBold, "17."},
        {14, fsBold, "---"},
        {-13, fsBold | fsItalic, "7:07.77"},
        {-30, 0, "1041"},
    };
    for (const bool aliased : {false, true}) {
        for (const Qt::LayoutDirection direction : {Qt::LayoutDirectionAuto, Qt::LeftToRight}) {
            for (const qreal ratio : {1.0, 2.0, 1.5}) {
                for (const Case& c : cases) {
                    SCOPED_TRACE(testing::Message()
                                 << c.text << " " << c.height << " x" << ratio
                                 << (aliased ? " aliased" : "") << " direction " << direction);
                    QImage drawn(qCeil(200 * ratio), qCeil(40 * ratio), QImage::Format_RGB32);
                    drawn.setDevicePixelRatio(ratio);
                    drawn.fill(Qt::white);
                    QImage expected = drawn.copy();
                    TFont font;
                    font.Name = "Arial";
                    font.Height = c.height;
                    font.Style = c.style;
                    font.Color = clBlack;
                    int width = 0;
                    {
                        QPainter painter(&drawn);
                        painter.setLayoutDirection(direction);
                        QtCanvas canvas(painter, TestPalette());
                        canvas.SetAliasedText(aliased);
                        canvas.Brush.Style = bsClear;
                        canvas.Font.Height = -30; // measured in another font first
                        canvas.TextWidth(c.text);
                        canvas.Font = font;
                        width = canvas.TextWidth(c.text);
                        canvas.TextOut(7, 5, c.text);
                    }
                    QFont qfont = ToQFont(font, &expected);
                    if (aliased)
                        qfont.setStyleStrategy(QFont::NoAntialias);
                    const QFontMetrics metrics(qfont, &expected);
                    {
                        QPainter painter(&expected);
                        painter.setLayoutDirection(direction);
                        painter.setFont(qfont);
                        painter.setPen(Qt::black);
                        painter.drawText(QPoint(7, 5 + metrics.ascent()), ToQString(c.text));
                    }
                    EXPECT_EQ(width, metrics.horizontalAdvance(ToQString(c.text)));
                    EXPECT_TRUE(drawn == expected);
                }
            }
        }
    }
}

// A list page repeats its texts thousands of times: a text met again is
// drawn from its first shaping (figures set anew from their table) and
// must come out as QPainter draws it where it now stands, in its own font,
// also once the canvas has met more texts than it keeps.
TEST(QtCanvas, TextsMetAgainDrawAsQtDrawsThem) {
    struct Shown {
        int height;
        TFontStyles style;
        AnsiString text;
        int x, y;
    };
    const Shown shown[] = {
        {-11, 0, "Elite", 3, 2},        {-6, fsItalic, "10.5", 40, 2},
        {-11, 0, "Elite", 71, 21},      {-6, fsItalic, "Elite", 5, 22},
        {-11, 0, "17", 90, 4},          {-6, fsItalic, "10.5", 133, 27},
        {-11, fsBold, "Elite", 150, 3}, {-11, 0, "Elite", 160, 30},
        {-11, 0, "17", 110, 35},
    };
    QImage drawn(200, 100, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QImage expected = drawn.copy();
    QPainter painter(&drawn);
    QtCanvas canvas(painter, TestPalette());
    canvas.Brush.Style = bsClear;
    canvas.Font.Name = "Arial";
    canvas.Font.Color = clBlack;
    QPainter qt(&expected);
    qt.setPen(Qt::black);
    // The second round below the first, after many other texts.
    for (const int dy : {0, 50}) {
        for (const Shown& s : shown) {
            SCOPED_TRACE(testing::Message() << s.text << " " << s.height << " +" << dy);
            canvas.Font.Height = s.height;
            canvas.Font.Style = s.style;
            const QFont font = ToQFont(canvas.Font, &expected);
            EXPECT_EQ(canvas.TextWidth(s.text),
                      QFontMetrics(font).horizontalAdvance(ToQString(s.text)));
            canvas.TextOut(s.x, s.y + dy, s.text);
            qt.setFont(font);
            qt.drawText(QPoint(s.x, s.y + dy + QFontMetrics(font).ascent()), ToQString(s.text));
        }
        canvas.Font.Height = -11;
        canvas.Font.Style = 0;
        for (int n = 0; n < 5000; ++n)
            canvas.TextWidth(IntToStr(n) + "x");
    }
    painter.end();
    qt.end();
    EXPECT_TRUE(drawn == expected);
}

// The pages of a list repeat their headings and legend: what one canvas
// shaped the next ones draw from. A text must come out as QPainter draws
// it in the direction of the canvas drawing it, whichever direction it was
// shaped in first, and after other canvases have met more texts than are
// kept.
TEST(QtCanvas, TextsShapedOnAnotherCanvasDrawAsQtDrawsThem) {
    const AnsiString texts[] = {"(90%) P1", "Posten 7  (100%)", "Elite"};
    TFont font;
    font.Name = "Arial";
    font.Height = -11;
    font.Color = clBlack;
    const auto drawn = [&](Qt::LayoutDirection direction, const AnsiString& text,
                           const std::function<void(QtCanvas&)>& before) {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setLayoutDirection(direction);
        QtCanvas canvas(painter, TestPalette());
        canvas.Brush.Style = bsClear;
        canvas.Font = font;
        canvas.TextWidth(text); // measured, then drawn
        before(canvas);
        canvas.TextOut(7, 5, text);
        return image;
    };
    const auto expected = [&](Qt::LayoutDirection direction, const AnsiString& text) {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setLayoutDirection(direction);
        const QFont qfont = ToQFont(font, &image);
        painter.setFont(qfont);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(7, 5 + QFontMetrics(qfont).ascent()), ToQString(text));
        return image;
    };
    // Shaped right to left, the brackets face the other way.
    ASSERT_FALSE(expected(Qt::RightToLeft, texts[0]) == expected(Qt::LeftToRight, texts[0]));
    const auto nothing = [](QtCanvas&) {};
    for (const AnsiString& text : texts) {
        SCOPED_TRACE(text);
        for (const Qt::LayoutDirection first : {Qt::RightToLeft, Qt::LeftToRight})
            for (const Qt::LayoutDirection then : {Qt::LeftToRight, Qt::RightToLeft}) {
                SCOPED_TRACE(testing::Message() << first << " then " << then);
                drawn(first, text, nothing);
                EXPECT_TRUE(drawn(then, text, nothing) == expected(then, text));
            }
        // Between its measure and its drawing, another canvas meets more
        // texts than are kept; the canvases keep them up to their bound,
        // never more.
        const auto manyOthers = [&](QtCanvas&) {
            QImage other(10, 10, QImage::Format_RGB32);
            QPainter painter(&other);
            QtCanvas canvas(painter, TestPalette());
            canvas.Font = font;
            size_t most = 0;
            const int others = 2 * static_cast<int>(QtCanvas::kMaxSharedTexts);
            for (int n = 0; n < others; ++n) {
                canvas.TextWidth("Reiter " + IntToStr(n));
                most = std::max(most, QtCanvas::SharedTextCount());
            }
            EXPECT_EQ(most, QtCanvas::kMaxSharedTexts);
        };
        EXPECT_TRUE(drawn(Qt::LeftToRight, text, manyOthers) == expected(Qt::LeftToRight, text));
    }
}

TEST(QtCanvas, DrawTextIsClippedToItsRectangle) {
    Surface s(120, 30);
    s.canvas->Font.Height = -20;
    s.canvas->Font.Color = clBlack;
    s.canvas->Brush.Style = bsClear;
    TRect r{0, 0, 30, 30};
    s.canvas->DrawText("WWWWWWWW", r, DT_SINGLELINE);
    int inked = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 30; x < 120; ++x)
            EXPECT_EQ(s.At(x, y), clWhite) << x << "," << y;
        for (int x = 0; x < 30; ++x)
            inked += s.At(x, y) != clWhite;
    }
    EXPECT_GT(inked, 0);
}

TEST(QtCanvas, DrawsBitmapsLeavingOutTheTransparentColour) {
    Surface s;
    TBitmap b(4, 3, clRed);
    b.SetPixel(0, 2, clOlive);
    b.SetPixel(3, 0, clOlive);
    s.canvas->Draw(5, 5, b);
    EXPECT_EQ(s.At(8, 5), clOlive);
    b.Transparent = true;
    s.canvas->Draw(15, 5, b);
    EXPECT_EQ(s.At(15, 5), clRed);
    EXPECT_EQ(s.At(18, 5), clWhite);
    EXPECT_EQ(s.At(15, 7), clWhite);

    TBitmap column(1, 2, clBlue);
    column.SetPixel(0, 1, clLime);
    s.canvas->StretchDraw({20, 20, 30, 24}, column);
    EXPECT_EQ(s.At(29, 20), clBlue);
    EXPECT_EQ(s.At(20, 23), clLime);
    EXPECT_EQ(s.At(30, 21), clWhite);
}

// Whoever hands a painter to a canvas may go on drawing with it: every
// drawing gives back the pen and brush it found, whatever it drew with.
TEST(QtCanvas, DrawingLeavesThePaintersPenAndBrush) {
    const std::pair<const char*, std::function<void(QtCanvas&)>> drawings[] = {
        {"thin slanted line", [](QtCanvas& c) { c.LineTo(30, 20); }},
        {"wide line",
         [](QtCanvas& c) {
             c.Pen.Width = 3;
             c.LineTo(30, 0);
         }},
        {"wide rectangle",
         [](QtCanvas& c) {
             c.Pen.Width = 2;
             c.Rectangle(2, 2, 30, 20);
         }},
        {"rounded rectangle", [](QtCanvas& c) { c.RoundRect(2, 2, 30, 20, 6, 6); }},
        {"rounded rectangle without outline",
         [](QtCanvas& c) {
             c.Pen.Style = psClear;
             c.RoundRect(2, 2, 30, 20, 6, 6);
         }},
        {"text", [](QtCanvas& c) { c.TextOut(2, 2, "Rang 12"); }},
        {"text twice in a colour",
         [](QtCanvas& c) {
             c.Font.Color = clRed;
             c.TextOut(2, 2, "12");
             c.TextOut(2, 12, "12");
         }},
        {"clipped text",
         [](QtCanvas& c) {
             TRect r{2, 2, 12, 12};
             c.DrawText("Rangliste", r, 0);
         }},
        {"focus rectangle",
         [](QtCanvas& c) {
             c.DrawFocusRect({2, 2, 30, 20});
         }},
    };
    const QPen pen(Qt::green, 4, Qt::DashLine);
    const QBrush brush(Qt::blue, Qt::Dense3Pattern);
    for (const auto& [what, draw] : drawings) {
        SCOPED_TRACE(what);
        Surface s;
        s.painter.setPen(pen);
        s.painter.setBrush(brush);
        draw(*s.canvas);
        EXPECT_EQ(s.painter.pen(), pen);
        EXPECT_EQ(s.painter.brush(), brush);
    }
}

TEST(QtCanvas, PixelsAndFocusRectangle) {
    Surface s;
    s.canvas->SetPixel(3, 3, clBtnShadow);
    EXPECT_EQ(s.canvas->GetPixel(3, 3), RgbColor(128, 128, 128));
    EXPECT_EQ(s.canvas->GetPixel(-1, 3), clNone);

    s.canvas->DrawFocusRect({10, 10, 20, 20});
    EXPECT_EQ(s.At(10, 10), clBlack);
    EXPECT_EQ(s.At(11, 10), clWhite);
    EXPECT_EQ(s.At(15, 15), clWhite);
    s.canvas->DrawFocusRect({10, 10, 20, 20});
    EXPECT_EQ(s.At(10, 10), clWhite);

    DeviceCaps caps = s.canvas->GetDeviceCaps();
    EXPECT_EQ(caps.width, 40);
    EXPECT_EQ(caps.height, 30);
    EXPECT_GT(caps.dpiX, 0);
}

TEST(QtCanvas, ImagesAndBitmapsConvertBothWays) {
    TBitmap b(3, 2, clRed);
    b.SetPixel(2, 1, RgbColor(1, 2, 3));
    QImage image = ToQImage(b);
    EXPECT_EQ(image.pixelColor(2, 1), QColor(1, 2, 3));
    EXPECT_EQ(FromQImage(image), b);
}

} // namespace

TEST(QtCanvas, ABackDiagonalHatchLeavesTheGroundShowingBetweenItsLines) {
    Surface s(40, 40);
    s.canvas->Brush.SetColor(clRed);
    s.canvas->Brush.Style = bsBDiagonal;
    s.canvas->Pen.Style = psClear;
    s.canvas->Rectangle(0, 0, 33, 33);
    int red = 0, white = 0;
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x)
            (s.At(x, y) == clRed ? red : white) += 1;
    EXPECT_GT(red, 24);
    EXPECT_GT(white, red);
    // The lines rise from left to right: along a line the colour repeats
    // one pixel up for each pixel to the right.
    for (int x = 4; x < 28; ++x)
        if (s.At(x, 20) == clRed) {
            EXPECT_EQ(s.At(x + 3, 17), clRed) << x;
            break;
        }
    // The outline is drawn in the pen over the hatch.
    s.canvas->Pen.Style = psSolid;
    s.canvas->Brush.Style = bsBDiagonal;
    s.canvas->Brush.Color = clBlue;
    s.canvas->Rectangle(34, 0, 40, 10);
    EXPECT_EQ(s.At(34, 0), clBlack) << "the outline is drawn in the pen";
}

// A bitmap stretched far beyond the device: the part on it is drawn as the
// whole would be, and only that part of the bitmap reaches the device (a
// printer's file holds a few of its pixels, not all of them).
TEST(QtCanvas, StretchDrawSendsOnlyWhatTheDeviceShows) {
    TBitmap stripe(1000, 2, clRed);
    for (int x = 995; x < 1000; ++x)
        for (int y = 0; y < 2; ++y)
            stripe.SetPixel(x, y, clBlue);

    // 4 pixels a bitmap pixel: pixel 995 starts at -3980 + 3980 = 0.
    Surface s;
    s.canvas->StretchDraw({-3980, 5, 20, 13}, stripe);
    EXPECT_EQ(s.At(0, 5), clBlue);
    EXPECT_EQ(s.At(19, 12), clBlue);
    EXPECT_EQ(s.At(20, 8), clWhite);
    EXPECT_EQ(s.At(5, 4), clWhite);
    EXPECT_EQ(s.At(5, 13), clWhite);
    s.canvas->StretchDraw({-3976, 20, 24, 28}, stripe); // from pixel 994 on
    EXPECT_EQ(s.At(3, 24), clRed);
    EXPECT_EQ(s.At(4, 24), clBlue);

    TempDir dir;
    const std::string file = dir.file("streifen.pdf");
    {
        Printer printer;
        printer.SetOutputFileName(QString::fromStdString(file));
        printer.BeginDoc();
        // A hundred pages wide, the last hundredth on the page.
        const int width = printer.Caps().width;
        printer.Canvas().StretchDraw({-99 * width, 0, width, 50}, stripe);
        printer.EndDoc();
    }
    const ToolResult list = runTool({"pdfimages", "-list", file});
    ASSERT_EQ(list.status, 0) << list.output;
    std::istringstream lines(list.output);
    std::string line;
    int images = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, number, type;
        int width = 0, height = 0;
        if (fields >> page >> number >> type >> width >> height && type == "image") {
            ++images;
            EXPECT_LE(width, 11) << line;
            EXPECT_LE(height, 2) << line;
        }
    }
    EXPECT_EQ(images, 1) << list.output;
}
