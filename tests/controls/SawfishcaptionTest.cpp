// The caption bar: its shading, how it paints, what each point of the
// window is, and what its buttons and the mouse do.

#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#include "Form.h"
#include "QtCanvas.h"
#include "RecordingCanvas.h"
#include "Sawfishcaption.h"

namespace {

// Each channel is shaded on its own: pure blue at (0, -1) turns only its blue byte from 0xFF into
// 0xCB, the same value white gets in every channel, and black stays black at any position.
TEST(CaptionShading, GetColorFollowsTheCurve) {
    struct Case {
        TColor color;
        double x, y;
        TColor shade;
    } const cases[] = {
        {0xFFFFFF, 0, -1, 0xCBCBCB}, // 203
        {0xFFFFFF, 1, -1, 0x5D5D5D}, // 93
        {0xFFFFFF, 0, 0, 0xA1A1A1},  // 161
        {0x0000FF, 0, -1, 0x0000CB}, // each channel on its own
        {0x000000, 0.5, 0.5, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetColor(c.color, c.x, c.y), c.shade) << c.color << " " << c.x << " " << c.y;
}

// Pixel (i, j) of an n-pixel square takes the shade at (i/(n-1), j/(n-1)), and at (1 - that, 1 -
// that) when pressed: with n = 7, column 3 gives 3/6 = 0.5, and pressed row 0 gives 1. The single
// pixel of n = 1 shades at (0, 0).
TEST(CaptionShading, DrawSquareShadesFromTheTopLeftAndMirrorsWhenPressed) {
    struct Case {
        int n;
        bool pressed;
        int i, j;
        double sx, sy; // expected shading position
    } const cases[] = {
        {7, false, 0, 0, 0, 0}, {7, false, 6, 6, 1, 1},  {7, false, 3, 0, 0.5, 0},
        {7, true, 0, 0, 1, 1},  {7, true, 6, 6, 0, 0},   {7, true, 3, 0, 0.5, 1},
        {1, false, 0, 0, 0, 0}, {13, true, 12, 0, 0, 1},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        DrawSquare(canvas, 10, 20, c.n, 0x2060A0, c.pressed);
        EXPECT_EQ(canvas.GetPixel(10 + c.i, 20 + c.j), GetColor(0x2060A0, c.sx, c.sy))
            << c.n << " " << c.pressed << " " << c.i << "," << c.j;
        // The square covers columns 0 to n-1 only, so the pixel right after it is never painted
        // and reads back as clNone.
        EXPECT_EQ(canvas.GetPixel(10 + c.n, 20), clNone);
    }
    // A square of size zero records no pixel at all.
    RecordingCanvas empty;
    DrawSquare(empty, 0, 0, 0, clWhite, false);
    EXPECT_TRUE(empty.Records.empty());
}

// Pixel k of a run of length L takes a + (b - a)·k/L in each channel with the fraction dropped:
// 0x1E = 30 over 4 steps gives 7, 15, 22 (0x16) and 30. The start pixel keeps its colour and the
// last one ends up equal to b.
TEST(CaptionShading, AntiAliasingBlendsStraightToTheFarEnd) {
    struct Case {
        TColor a, b;
        int length;
        std::vector<TColor> between; // pixels 1..length
    } const cases[] = {
        {0x000000, 0x1E140A, 4, {0x070502, 0x0F0A05, 0x160F07, 0x1E140A}},
        {0xFFFFFF, 0x000000, 3, {0xAAAAAA, 0x555555, 0x000000}},
        {0x123456, 0x123456, 2, {0x123456, 0x123456}},
    };
    for (const Case& c : cases) {
        RecordingCanvas rows;
        rows.SetPixel(5, 3, c.a);
        rows.SetPixel(5 + c.length, 3, c.b);
        // AntiAliasX takes the row last and AntiAliasY takes the column first, so the two calls
        // run the same blend along the row and along the column.
        AntiAliasX(rows, 5, 5 + c.length, 3);
        RecordingCanvas columns;
        columns.SetPixel(3, 5, c.a);
        columns.SetPixel(3, 5 + c.length, c.b);
        AntiAliasY(columns, 3, 5, 5 + c.length);
        EXPECT_EQ(rows.GetPixel(5, 3), c.a);
        for (int k = 1; k <= c.length; ++k) {
            EXPECT_EQ(rows.GetPixel(5 + k, 3), c.between[static_cast<std::size_t>(k - 1)])
                << c.a << "->" << c.b << " at " << k;
            EXPECT_EQ(columns.GetPixel(3, 5 + k), c.between[static_cast<std::size_t>(k - 1)]);
        }
    }
}

TEST(CaptionButtons, SizeFollowsTheCaptionAndHiddenSlotsShareDistances) {
    CaptionMetrics tall;
    // Default metrics give a 13-pixel button one pixel down; with Caption set to 15 the button
    // grows to 15 and its offset drops to 0.
    EXPECT_EQ(tall.ButtonSize(), 13);
    EXPECT_EQ(tall.ButtonYOffset(), 1);
    CaptionMetrics low;
    low.Caption = 15;
    EXPECT_EQ(low.ButtonSize(), 15);
    EXPECT_EQ(low.ButtonYOffset(), 0);

    // A dialog with only a close button: roll-up and stay-on-top follow it.
    CaptionButtonRow row =
        LayoutCaptionButtons(tall, {true, false, false, true, false, true, false});
    // Each visible button moves the next distance on by 15; a hidden slot takes the distance of
    // the visible slot after it, and the trailing hidden slot takes the one after the last button:
    // close 13, the two hidden slots and roll-up 28, a hidden slot and stay-on-top 43, the last
    // hidden slot 58.
    std::array<int, CaptionSlotCount> distances = {13, 28, 28, 28, 43, 43, 58};
    for (std::size_t k = 0; k < distances.size(); ++k)
        EXPECT_EQ(row.Slots[k].Distance, distances[k]) << k;
}

// A plain window with a caption, and what a user's mouse does to it.
struct SkinnedWindow {
    // The 300 by 150 size and the title "Test" are the numbers the pixel and hit tests below are
    // worked out from.
    explicit SkinnedWindow(Qt::WindowFlags flags = Qt::Window) : window(nullptr, flags) {
        window.setWindowTitle(QStringLiteral("Test"));
        window.resize(300, 150);
        // Held in a QPointer so a test can see the caption become null once it has been deleted.
        caption = TSawfishCaption::Attach(&window);
    }
    // Draws only the caption onto a white RGB32 image, without the widget's own painting, so any
    // pixel the caption leaves alone stays white.
    QImage Paint() {
        QImage image(window.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        caption->DrawCaption(painter);
        return image;
    }
    static TColor At(const QImage& image, int x, int y) {
        return FromQColor(image.pixelColor(x, y));
    }
    int TitleEnd() const {
        QFont font = QApplication::font();
        font.setBold(true);
        // The x at which the pixel tests expect the slant after the bold title to begin.
        return 4 + 16 + QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 10;
    }
    QPoint ButtonCentre(int slot) const {
        // The slot's rectangle comes from the current width, metrics and button row, so the centre
        // moves when the window is resized or a button is hidden.
        TRect r = CaptionButtonRect(slot, window.width(), caption->Metrics(), caption->Buttons());
        return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    }
    void Click(QPoint at) {
        // Press and release at one point with no move between them, the simplest click a button
        // counts.
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at);
    }
    void SetActive(bool active) {
        // Inactive is what the window is while not shown; the event tells
        // the caption to look again.
        if (active) {
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        } else {
            window.hide();
        }
        QEvent change(QEvent::ActivationChange);
        // Sent synchronously, so the caption has looked at the activation again before the test's
        // next check.
        QCoreApplication::sendEvent(&window, &change);
    }

    // Counts releases that reach the widget's own handler, telling whether the caption kept a
    // release for itself; onClose runs before the base close handling so a test can act in the
    // middle of closing.
    struct Window : QWidget {
        using QWidget::QWidget;
        void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
        void closeEvent(QCloseEvent* e) override {
            if (onClose)
                onClose();
            QWidget::closeEvent(e);
        }
        int releases = 0;
        std::function<void()> onClose;
    } window;
    QPointer<TSawfishCaption> caption;
};

TEST(TSawfishCaption, PaintsBandSlantBeadsFrameAndStripes) {
    SkinnedWindow w;
    QImage image = w.Paint();
    const TColor base = CaptionColorsOf(w.window.palette()).Active;
    const int te = w.TitleEnd();
    auto at = [&](int x, int y) { return SkinnedWindow::At(image, x, y); };
    struct Pixel {
        const char* what;
        int x, y;
        TColor color;
    } const pixels[] = {
        {"band, dark part", 1, 10, GetColor(base, 10 / 20.0, -1)},
        {"band, light part", 200, 10, GetColor(0xFFFFFF, 10 / 20.0, -1)},
        {"slant, low row still dark in the tab", te + 10, 18, GetColor(base, 18 / 20.0, -1)},
        {"slant, low row light further right", te + 50, 18, GetColor(0xFFFFFF, 18 / 20.0, -1)},
        {"slant, high row light in the tab", te + 30, 2, GetColor(0xFFFFFF, 2 / 20.0, -1)},
        {"slant, high row dark before the tab", te - 3, 2, GetColor(base, 2 / 20.0, -1)},
        {"bead, top left", te + 40, 15, GetColor(base, 0, 0)},
        {"bead, inside", te + 41, 16, GetColor(base, 1 / 6.0, 1 / 6.0)},
        {"left frame", 1, 100, GetColor(base, 1 / 3.0, -1)},
        {"right frame", 297, 100, GetColor(0xFFFFFF, 1 / 3.0, -1)},
        {"outline", 0, 0, clBlack},
        {"inner outline", 3, 100, clBlack},
        {"close face, released", 283, 5, GetColor(0xF5F5F5, 0, 0)},
        {"close glyph", 283 + 3, 5 + 3, clBlack},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(at(p.x, p.y), p.color) << p.what;
    // Four-pixel stripes under the tab, light and dark in turn.
    const int s = std::min(te + 150 / 2, 300 - 20);
    const int y = 150 - 4 + 1;
    // Left of the first stripe is plain frame colour; from s the colours change every four pixels,
    // light at s and s+8, dark at s+4, and s+16 is light again.
    EXPECT_EQ(at(s - 1, y), GetColor(base, 1 / 3.0, -1));
    EXPECT_EQ(at(s, y), GetColor(0xFFFFFF, 1 / 3.0, -1));
    EXPECT_EQ(at(s + 4, y), GetColor(base, 1 / 3.0, -1));
    EXPECT_EQ(at(s + 8, y), GetColor(0xFFFFFF, 1 / 3.0, -1));
    EXPECT_EQ(at(s + 16, y), GetColor(0xFFFFFF, 1 / 3.0, -1));
}

TEST(TSawfishCaption, ALongTitleStopsTheStripesTwentyPixelsFromTheRight) {
    SkinnedWindow w;
    // Sixty wide letters push the slant past the window's width, so only the 20-pixel cap places
    // the stripes.
    w.window.setWindowTitle(QString(60, QLatin1Char('W')));
    ASSERT_GT(w.TitleEnd(), 300);
    QImage image = w.Paint();
    const TColor base = CaptionColorsOf(w.window.palette()).Active;
    const int y = 150 - 4 + 1;
    // With s = min(te + 75, 280) = 280, pixel 279 is still frame colour, 280 starts a light stripe
    // and 284 a dark one.
    EXPECT_EQ(SkinnedWindow::At(image, 279, y), GetColor(base, 1 / 3.0, -1));
    EXPECT_EQ(SkinnedWindow::At(image, 280, y), GetColor(0xFFFFFF, 1 / 3.0, -1));
    EXPECT_EQ(SkinnedWindow::At(image, 284, y), GetColor(base, 1 / 3.0, -1));
}

TEST(TSawfishCaption, AnInactiveCaptionTakesTheInactiveColourAndAGreyOutline) {
    SkinnedWindow w;
    w.SetActive(false);
    EXPECT_FALSE(w.caption->Active());
    QImage image = w.Paint();
    const TColor inactive = CaptionColorsOf(w.window.palette()).Inactive;
    // Band and beads take the palette's inactive colour, and the outline turns grey where the
    // active one is black.
    EXPECT_EQ(SkinnedWindow::At(image, 1, 10), GetColor(inactive, 10 / 20.0, -1));
    EXPECT_EQ(SkinnedWindow::At(image, w.TitleEnd() + 40, 15), GetColor(inactive, 0, 0));
    EXPECT_EQ(SkinnedWindow::At(image, 0, 0), 0x808080u);
    w.SetActive(true);
    EXPECT_TRUE(w.caption->Active());
    image = w.Paint();
    EXPECT_EQ(SkinnedWindow::At(image, w.TitleEnd() + 40, 15),
              GetColor(CaptionColorsOf(w.window.palette()).Active, 0, 0));
}

TEST(TSawfishCaption, APlainRepaintKeepsTheTab) {
    SkinnedWindow w;
    w.Paint();
    // The tab bitmap is cached: a plain repaint keeps its cache key, while an activation change
    // makes the next paint rebuild it.
    const qint64 tab = w.caption->TabBitmap().cacheKey();
    w.Paint();
    EXPECT_EQ(w.caption->TabBitmap().cacheKey(), tab);
    QEvent change(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&w.window, &change);
    w.Paint();
    EXPECT_NE(w.caption->TabBitmap().cacheKey(), tab);
}

TEST(TSawfishCaption, TheWindowPaintsItsCaptionOnTopOfItself) {
    SkinnedWindow w;
    EXPECT_TRUE(w.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Attaching removes the system frame and reserves room for the skin in the contents margins: 4
    // at the sides and bottom, 21 at the top.
    EXPECT_EQ(w.window.contentsMargins(), QMargins(4, 21, 4, 4));
    // grab renders the widget through its own paint path, so these pixels show the window drawing
    // its caption over itself.
    QImage image = w.window.grab().toImage();
    const TColor base = CaptionColorsOf(w.window.palette()).Active;
    EXPECT_EQ(SkinnedWindow::At(image, 0, 0), clBlack);
    EXPECT_EQ(SkinnedWindow::At(image, 1, 10), GetColor(base, 10 / 20.0, -1));
}

TEST(TSawfishCaption, AButtonFaceShowsItsPressAndStayOnTopItsState) {
    SkinnedWindow w;
    QTest::mousePress(&w.window, Qt::LeftButton, {}, w.ButtonCentre(csClose));
    // The captured button is numbered from one, so close, slot 0, is held as 1; zero means nothing
    // is held.
    EXPECT_EQ(w.caption->CapturedButton(), csClose + 1);
    QImage pressed = w.Paint();
    // A held button's face takes the mirrored shading, (1, 1) at its top-left pixel instead of (0,
    // 0).
    EXPECT_EQ(SkinnedWindow::At(pressed, 283, 5), GetColor(0xF5F5F5, 1, 1));

    // Calling ButtonPressed directly toggles stay-on-top without the mouse; the face's top-left
    // pixel is expected in the base colour's (0, 0) shade and the pixel five in as white.
    w.caption->ButtonPressed(csStayOnTop);
    QImage onTop = w.Paint();
    TRect r = CaptionButtonRect(csStayOnTop, 300, w.caption->Metrics(), w.caption->Buttons());
    const TColor base = CaptionColorsOf(w.window.palette()).Active;
    EXPECT_EQ(SkinnedWindow::At(onTop, r.Left, r.Top), GetColor(base, 0, 0));
    EXPECT_EQ(SkinnedWindow::At(onTop, r.Left + 5, r.Top + 5), 0xFFFFFFu);
}

TEST(TSawfishCaption, HitTestTellsEveryPartOfTheWindow) {
    CaptionMetrics m;
    struct Case {
        const char* what;
        int x, y;
        int code;
    };
    // A main window: all buttons, resizable, 300 x 150.
    CaptionButtonRow full = LayoutCaptionButtons(m, {true, true, true, true, false, true, false});
    const std::vector<Case> resizable = {
        {"client", 10, 100, htClient},
        {"icon", 10, 10, htSystemIcon},
        {"icon's edge is caption", 4, 10, htCaption},
        {"caption", 100, 10, htCaption},
        {"close", 285, 10, htSystemIcon | 1},
        {"maximise", 270, 10, htSystemIcon | 2},
        {"minimise", 255, 10, htSystemIcon | 3},
        {"roll up", 240, 10, htSystemIcon | 4},
        {"stay on top, sharing its distance with the hidden slot", 225, 10, htSystemIcon | 6},
        {"between two buttons", 281, 10, htCaption},
        {"above the buttons", 285, 2, htTopRight},
        {"just below the top edge", 150, 4, htCaption},
        {"left", 1, 75, htLeft},
        {"right", 298, 75, htRight},
        {"top", 150, 1, htTop},
        {"bottom", 150, 148, htBottom},
        {"top left", 1, 1, htTopLeft},
        {"top left along the top", 10, 1, htTopLeft},
        {"top left along the side", 1, 10, htTopLeft},
        {"top right", 298, 1, htTopRight},
        {"bottom left", 1, 148, htBottomLeft},
        {"bottom right", 298, 148, htBottomRight},
        {"outside", -1, 5, htNowhere},
    };
    for (const Case& c : resizable)
        EXPECT_EQ(CaptionHitTest({c.x, c.y}, {300, 150}, m, full, true), c.code) << c.what;

    // A message box: close only, fixed size, 200 x 100.
    CaptionButtonRow closeOnly =
        LayoutCaptionButtons(m, {true, false, false, true, false, true, false});
    // Without resizing, side edges give htNowhere and the top frame counts as caption; the buttons
    // that are present keep their places, so roll-up sits where maximise would be.
    const std::vector<Case> fixed = {
        {"close", 185, 10, htSystemIcon | 1},
        {"roll up where maximise would be", 170, 10, htSystemIcon | 4},
        {"stay on top", 155, 10, htSystemIcon | 6},
        {"no maximise or minimise", 140, 10, htCaption},
        {"no left edge", 1, 50, htNowhere},
        {"top frame is caption", 100, 1, htCaption},
        {"client", 100, 50, htClient},
    };
    for (const Case& c : fixed)
        EXPECT_EQ(CaptionHitTest({c.x, c.y}, {200, 100}, m, closeOnly, false), c.code) << c.what;
}

// Moving off the button before release cancels the press: the window stays open, the capture and
// the pressed flag are cleared, and the release never reaches the window's handler.
TEST(TSawfishCaption, PressDragOffAndReleaseDoesNothing) {
    SkinnedWindow w;
    w.window.show();
    QTest::mousePress(&w.window, Qt::LeftButton, {}, w.ButtonCentre(csClose));
    QTest::mouseMove(&w.window, QPoint(100, 80));
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_TRUE(w.window.isVisible());
    EXPECT_EQ(w.caption->CapturedButton(), 0);
    EXPECT_FALSE(w.caption->Buttons().Slots[csClose].Pressed);
    EXPECT_EQ(w.window.releases, 0);
    // A proper click on the same button afterwards still closes the window.
    w.Click(w.ButtonCentre(csClose));
    EXPECT_FALSE(w.window.isVisible());
}

TEST(TSawfishCaption, ALostCaptureClearsThePressAndTheReleaseGoesToTheWindow) {
    SkinnedWindow w;
    w.window.show();
    QTest::mousePress(&w.window, Qt::LeftButton, {}, w.ButtonCentre(csClose));
    // Deactivation drops the capture, and the release that follows goes to the window's own
    // handler as if no button had been pressed.
    QEvent lost(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&w.window, &lost);
    EXPECT_EQ(w.caption->CapturedButton(), 0);
    EXPECT_FALSE(w.caption->Buttons().Slots[csClose].Pressed);
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, w.ButtonCentre(csClose));
    EXPECT_TRUE(w.window.isVisible());
    EXPECT_EQ(w.window.releases, 1);
    // A release without any press is the window's too.
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_EQ(w.window.releases, 2);
}

TEST(TSawfishCaption, ACloseThatEndsTheCaptionLeavesItAlone) {
    SkinnedWindow w;
    w.window.show();
    // Deleting the caption from inside the close handler means the click handling must not touch
    // the caption once close returns.
    w.window.onClose = [&] { delete w.caption.data(); };
    w.Click(w.ButtonCentre(csClose));
    EXPECT_TRUE(w.caption.isNull());
    EXPECT_FALSE(w.window.isVisible());
    // The window got its own frame back.
    EXPECT_FALSE(w.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(w.window.contentsMargins(), QMargins());
}

TEST(TSawfishCaption, EndingWithItsWindowItPutsNothingBack) {
    // Counts what reaches the window once it has begun to go.
    struct Watcher : QObject {
        bool going = false;
        int events = 0;
        // Counts only margin and mouse-tracking changes, and only after the window has started to
        // be destroyed; zero means the caption does not put those back on a dying window.
        bool eventFilter(QObject*, QEvent* event) override {
            if (going && (event->type() == QEvent::ContentsRectChange ||
                          event->type() == QEvent::MouseTrackingChange))
                ++events;
            return false;
        }
    } watcher;
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Test"));
    QPointer<TSawfishCaption> caption = TSawfishCaption::Attach(window);
    window->show();
    window->installEventFilter(&watcher);
    // Sets the watcher going as soon as destroyed is emitted, before the caption, a child, is
    // deleted.
    QObject::connect(window, &QObject::destroyed, [&] { watcher.going = true; });
    delete window;
    EXPECT_TRUE(caption.isNull());
    EXPECT_EQ(watcher.events, 0);
}

// A window whose contents hold it at 200 pixels or more.
struct LaidOutWindow : SkinnedWindow {
    LaidOutWindow() {
        // The child's 200-pixel minimum height is carried up to the window by the layout, so
        // rolling up has to get past a minimum size.
        auto* layout = new QVBoxLayout(&window);
        auto* tall = new QWidget;
        tall->setMinimumHeight(200);
        layout->addWidget(tall);
        window.show();
        window.resize(300, 300);
        // Lets the layout settle so the minimum size and the 300 by 300 geometry are in place
        // before the test reads them.
        QCoreApplication::processEvents();
    }
};

TEST(TSawfishCaption, RollUpShrinksToTheCaptionAndUnrollRestores) {
    LaidOutWindow w;
    const QSize minimum = w.window.minimumSize();
    ASSERT_GE(minimum.height(), 200);
    w.Click(w.ButtonCentre(csRollUp));
    EXPECT_TRUE(w.caption->RolledUp());
    // Rolled up, the window is only the caption plus top and bottom frames: 18 + 2·4 = 26 pixels,
    // while the 300 it had is saved.
    EXPECT_EQ(w.window.height(), 18 + 2 * 4);
    EXPECT_EQ(w.caption->SavedHeight(), 300);
    w.Click(w.ButtonCentre(csRollUp));
    EXPECT_FALSE(w.caption->RolledUp());
    EXPECT_EQ(w.window.height(), 300);
    // Unrolling restores the saved height and the minimum size the layout had set.
    EXPECT_EQ(w.window.minimumSize(), minimum);
}

TEST(TSawfishCaption, MaximiseUnrollsFirstFromTheButtonAndTheMenuAlike) {
    // Both ways into maximise are run on a fresh rolled-up window; the menu holds restore at index
    // 0 and maximise at index 2.
    for (bool fromMenu : {false, true}) {
        LaidOutWindow w;
        w.caption->ButtonPressed(csRollUp);
        ASSERT_TRUE(w.caption->RolledUp());
        if (fromMenu) {
            w.caption->ShowSystemMenu(QPoint(10, 10));
            QList<QAction*> actions = w.caption->SystemMenu()->actions();
            EXPECT_EQ(actions[0]->text(), "Wiederherstellen");
            EXPECT_EQ(actions[2]->text(), "Maximieren");
            actions[2]->trigger();
            w.caption->SystemMenu()->hide();
        } else {
            w.caption->ButtonPressed(csMaximize);
        }
        EXPECT_FALSE(w.caption->RolledUp()) << fromMenu;
        EXPECT_TRUE(w.window.isMaximized()) << fromMenu;
        w.caption->ButtonPressed(csMaximize);
        EXPECT_FALSE(w.window.isMaximized());
        // Leaving maximise returns to the unrolled 300 pixels, not to the rolled-up height.
        EXPECT_EQ(w.window.height(), 300) << fromMenu;
    }
}

TEST(TSawfishCaption, DoubleClickMaximisesOnlyWithAMaximiseButton) {
    SkinnedWindow full;
    full.window.show();
    // A double click on the caption band at y = 10 maximises only because this window shows a
    // maximise button.
    QTest::mouseDClick(&full.window, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(full.window.isMaximized());

    // A Qt::Dialog gets no maximise slot, so the same double click leaves it as it was.
    SkinnedWindow dialog(Qt::Dialog);
    dialog.window.show();
    ASSERT_FALSE(dialog.caption->Buttons().Slots[csMaximize].Visible);
    QTest::mouseDClick(&dialog.window, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_FALSE(dialog.window.isMaximized());
}

TEST(TSawfishCaption, StayOnTopKeepsTheWindowShown) {
    SkinnedWindow w;
    w.window.show();
    w.Click(w.ButtonCentre(csStayOnTop));
    EXPECT_TRUE(w.caption->StayOnTop());
    EXPECT_TRUE(w.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing window flags can hide a Qt window, so the test checks that toggling stay-on-top
    // keeps it shown.
    EXPECT_TRUE(w.window.isVisible());
    w.Click(w.ButtonCentre(csStayOnTop));
    EXPECT_FALSE(w.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(TSawfishCaption, MinimiseAndTheSystemMenuEntries) {
    SkinnedWindow w;
    w.window.show();
    w.caption->ShowSystemMenu(QPoint(10, 10));
    // The action list is taken once and used after later showings, so the menu keeps the same
    // actions from one showing to the next.
    QList<QAction*> actions = w.caption->SystemMenu()->actions();
    EXPECT_EQ(actions[1]->text(), "Minimieren");
    EXPECT_EQ(actions[4]->text(), QString::fromUtf8("Schließen"));
    // Restore is disabled on a normal window and enabled once minimised, when minimise is disabled
    // instead.
    EXPECT_FALSE(actions[0]->isEnabled());
    w.caption->SystemMenu()->hide();
    w.Click(w.ButtonCentre(csMinimize));
    EXPECT_TRUE(w.window.isMinimized());
    w.caption->ShowSystemMenu(QPoint(10, 10));
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    w.caption->SystemMenu()->hide();
    actions[0]->trigger();
    EXPECT_FALSE(w.window.isMinimized());
    actions[4]->trigger();
    EXPECT_FALSE(w.window.isVisible());
}

TEST(TSawfishCaption, EveryCaptionAnswersTheInstalledEvent) {
    SkinnedWindow w;
    QEvent probe(TSawfishCaption::InstalledEventType());
    // A QEvent starts out accepted, so it is ignored first; acceptance then means a caption
    // answered it, and the bare widget leaves it ignored.
    probe.ignore();
    QCoreApplication::sendEvent(&w.window, &probe);
    EXPECT_TRUE(probe.isAccepted());
    QWidget bare;
    QEvent none(TSawfishCaption::InstalledEventType());
    none.ignore();
    QCoreApplication::sendEvent(&bare, &none);
    EXPECT_FALSE(none.isAccepted());
}

TEST(TSawfishCaption, AFormsOwnCaptionStartsOnTopWithTheForm) {
    Form form;
    form.setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* caption = new TSawfishCaption(&form);
    // A stay-on-top flag set before the caption is made is picked up, and the form reports a skin
    // height of 21, the same as the top margin.
    EXPECT_TRUE(caption->StayOnTop());
    EXPECT_EQ(form.CaptionSkinHeight(), 21);
    EXPECT_EQ(caption->parent(), &form);
}

} // namespace
