// The painted button as a control: properties, stock kinds, mouse and
// keys, how it paints on its window, and the hover fade.

#include <QAction>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>

#include "Lbbutton.h"
#include "QtCanvas.h"

namespace {

// A shown form with one button on it.
struct ButtonOnForm {
    // The button sits at (20, 20) on the form. OnClick counts clicks and checks that the sender is
    // this button.
    ButtonOnForm() {
        form.resize(300, 120);
        button = new TLbButton(&form);
        button->move(20, 20);
        button->OnClick = [this](QObject* sender) {
            ++clicks;
            EXPECT_EQ(sender, button);
        };
        form.show();
        form.activateWindow();
        // Only exposure is awaited, not activation; tests that use the focus set it themselves.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Enter and Leave send their events straight to the button, so hover can be driven without a
    // real pointer. The local point (5, 5) plus the button's (20, 20) offset gives the (25, 25)
    // passed as scene and global position.
    void Enter() {
        QEnterEvent event(QPointF(5, 5), QPointF(25, 25), QPointF(25, 25));
        QCoreApplication::sendEvent(button, &event);
    }
    void Leave() {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    }
    Form form;
    // Set to null by a test that deletes the button, so later code can tell that it is gone.
    TLbButton* button = nullptr;
    int clicks = 0;
};

// A new button is 100 by 23, the same size the painter tests use.
TEST(TLbButton, ColourStyleFillsInColoursButIsNotKept) {
    TLbButton b;
    EXPECT_EQ(b.size(), QSize(100, 23));
    b.SetColorStyle(lcsChrome);
    EXPECT_EQ(b.Style(), bsModern);
    EXPECT_EQ(b.LightColor(), clWhite);
    EXPECT_EQ(b.ShadowColor(), 0x808080u);
    EXPECT_EQ(b.Color(), 0xC0C0C0u);
    // Reading back lcsCustom shows that the colour style only filled in the other properties and
    // was not stored.
    EXPECT_EQ(b.ColorStyle(), lcsCustom);
    // The style was written without SetStyle: the window stays opaque.
    EXPECT_FALSE(b.HasTransparentWindow());

    // Going through SetStyle is what switches the window to transparent for the modern style.
    b.SetStyle(bsModern);
    EXPECT_TRUE(b.HasTransparentWindow());
    // lcsDefault resets the style to bsNormal as well, so a colour style overrides a style set
    // before it.
    b.SetColorStyle(lcsDefault);
    EXPECT_EQ(b.Style(), bsNormal);
    EXPECT_EQ(b.Color(), clBtnFace);
    // Quicken brings its own font colour and pressed colour, not only a face colour.
    b.SetColorStyle(lcsQuicken);
    EXPECT_EQ(b.Style(), bsQuicken);
    EXPECT_EQ(b.Font().Color, clWhite);
    EXPECT_EQ(b.ColorWhenDown(), 0xAD6529u);
    b.SetColorStyle(lcsUltraFlat1);
    EXPECT_TRUE(b.Flat());
    EXPECT_EQ(b.Font().Color, clBlack);
}

// Each stock kind gives a 36-pixel strip of two 18-pixel glyphs, 18 high, except bkAll, which is
// 19 high.
TEST(TLbButton, StockKindsSetCaptionGlyphAndModalResult) {
    struct Kind {
        TLbButtonKind kind;
        const char* caption;
        TModalResult result;
        int glyphHeight;
    };
    // The close caption literal is split so the hex escape ends after its two digits; otherwise
    // the e that follows would be read as part of it.
    const Kind kinds[] = {
        {bkOK, "OK", mrOk, 18},
        {bkCancel, "Abbrechen", mrCancel, 18},
        {bkHelp, "Hilfe", mrNone, 18},
        {bkYes, "Ja", mrYes, 18},
        {bkNo, "Nein", mrNo, 18},
        {bkClose,
         "Schlie\xDF"
         "en",
         mrNone, 18},
        {bkAbort, "Abbrechen", mrAbort, 18},
        {bkRetry, "Wiederholen", mrRetry, 18},
        {bkIgnore, "Ignorieren", mrIgnore, 18},
        {bkAll, "Alle", mrAll, 19},
    };
    for (const Kind& k : kinds) {
        TLbButton b;
        b.SetKind(k.kind);
        EXPECT_EQ(b.Kind(), k.kind);
        EXPECT_EQ(b.Caption(), k.caption);
        EXPECT_EQ(b.ModalResult(), k.result) << k.caption;
        EXPECT_EQ(b.Glyph().Width(), 36) << k.caption;
        EXPECT_EQ(b.Glyph().Height(), k.glyphHeight) << k.caption;
        EXPECT_EQ(b.NumGlyphs(), 2) << k.caption;
        // Every stock glyph keeps its transparent colour in the corner the
        // painter reads, off the drawing.
        EXPECT_EQ(b.Glyph().TransparentColor(), b.Glyph().Pixel(0, 0)) << k.caption;
    }
}

// Changing the glyph or the modal result after SetKind turns the kind into bkCustom but keeps the
// caption the stock kind gave.
TEST(TLbButton, GlyphAndModalResultMakeTheKindCustom) {
    TLbButton b;
    b.SetKind(bkOK);
    TBitmap strip(36, 18);
    b.SetGlyph(&strip);
    // A 36 by 18 strip reads back as two glyphs.
    EXPECT_EQ(b.NumGlyphs(), 2);
    EXPECT_EQ(b.Kind(), bkCustom);
    EXPECT_EQ(b.Caption(), "OK");

    b.SetKind(bkYes);
    b.SetModalResult(mrAbort);
    EXPECT_EQ(b.Kind(), bkCustom);
    EXPECT_EQ(b.ModalResult(), mrAbort);

    b.SetGlyph(nullptr);
    EXPECT_TRUE(b.Glyph().Empty());
    EXPECT_EQ(b.NumGlyphs(), 0);
    // With the glyph already empty, a negative count reads back as 0.
    b.SetNumGlyphs(-3);
    EXPECT_EQ(b.NumGlyphs(), 0);
}

// bkNo gives the button mrNo, and a click passes it to the form the button sits on.
TEST(TLbButton, MouseClickRunsOnClickAndSetsTheFormsModalResult) {
    ButtonOnForm f;
    f.button->SetKind(bkNo);
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.form.ModalResult(), mrNo);
    EXPECT_TRUE(f.button->hasFocus());
    EXPECT_FALSE(f.button->IsDown());

    // A press that ends anywhere still clicks.
    QTest::mousePress(f.button, Qt::LeftButton);
    EXPECT_TRUE(f.button->IsDown());
    // The release is at (250, 90) in button coordinates, far outside the 100 by 23 button.
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(250, 90));
    EXPECT_EQ(f.clicks, 2);

    // A disabled button takes no click, so the count stays at 2.
    f.button->setEnabled(false);
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_EQ(f.clicks, 2);
}

// Each way of pressing must survive the handler deleting the button while its own click is still
// being handled.
TEST(TLbButton, AHandlerMayDeleteTheButtonItClicks) {
    struct Case {
        const char* way;
        std::function<void(ButtonOnForm&)> press;
    };
    const Case cases[] = {
        {"mouse", [](ButtonOnForm& f) { QTest::mouseClick(f.button, Qt::LeftButton); }},
        {"space",
         [](ButtonOnForm& f) {
             f.button->setFocus();
             QTest::keyClick(f.button, Qt::Key_Space);
         }},
        {"program", [](ButtonOnForm& f) { f.button->Click(); }},
    };
    for (const Case& c : cases) {
        ButtonOnForm f;
        // QPointer turns null when the button is destroyed, which is how each case sees that the
        // deletion happened.
        QPointer<TLbButton> button = f.button;
        // As a window that deletes itself on closing takes its buttons.
        f.button->OnClick = [&f](QObject*) {
            // This closure goes with the button: the deletion comes last.
            ButtonOnForm& on = f;
            ++on.clicks;
            // Deleting the button also destroys this closure. on refers to f, which lives outside
            // the closure, and exchange nulls f.button before the delete, so the fixture never
            // keeps a dangling pointer.
            delete std::exchange(on.button, nullptr);
        };
        c.press(f);
        EXPECT_EQ(f.clicks, 1) << c.way;
        EXPECT_TRUE(button.isNull()) << c.way;
    }
}

// Disabling the button while it is pressed clears the down state, and the later release does not
// count as a click.
TEST(TLbButton, DisablingLetsGoOfAPress) {
    ButtonOnForm f;
    QTest::mousePress(f.button, Qt::LeftButton);
    ASSERT_TRUE(f.button->IsDown());
    f.button->setEnabled(false);
    EXPECT_FALSE(f.button->IsDown());
    QTest::mouseRelease(f.button, Qt::LeftButton);
    EXPECT_EQ(f.clicks, 0);
}

// Space and Return each click once on a full press and release of their own.
TEST(TLbButton, KeysClickOnlyOnTheirOwnPressAndRelease) {
    ButtonOnForm f;
    f.button->setFocus();
    QTest::keyClick(f.button, Qt::Key_Space);
    EXPECT_EQ(f.clicks, 1);
    QTest::keyClick(f.button, Qt::Key_Return);
    EXPECT_EQ(f.clicks, 2);

    // A release whose press went elsewhere does nothing.
    QTest::keyRelease(f.button, Qt::Key_Return);
    QTest::keyRelease(f.button, Qt::Key_Space);
    EXPECT_EQ(f.clicks, 2);

    // Pressed, then the focus leaves: the button is let go, and the
    // release no longer clicks it.
    QTest::keyPress(f.button, Qt::Key_Space);
    EXPECT_TRUE(f.button->IsDown());
    // A second button on the form takes the focus away from the pressed one.
    auto* other = new TLbButton(&f.form);
    other->show();
    other->setFocus();
    EXPECT_FALSE(f.button->IsDown());
    QTest::keyRelease(f.button, Qt::Key_Space);
    EXPECT_EQ(f.clicks, 2);
}

TEST(TLbButton, PopupMenuOpensUnderTheButton) {
    ButtonOnForm f;
    QMenu menu;
    menu.addAction("Eins");
    f.button->SetPopupMenu(&menu);
    QTest::mouseClick(f.button, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    // The menu opens at the button's bottom-left corner, in global coordinates.
    EXPECT_EQ(menu.pos(), f.button->mapToGlobal(QPoint(0, f.button->height())));
    menu.hide();
}

// The 20-pixel blue icon becomes a single glyph, and the caption keeps the ampersand from the
// action's text.
TEST(TLbButton, LinkedActionLendsTextStateAndIcon) {
    ButtonOnForm f;
    QAction action("&Speichern");
    QPixmap icon(20, 20);
    icon.fill(Qt::blue);
    action.setIcon(QIcon(icon));
    QSignalSpy triggered(&action, &QAction::triggered);
    f.button->SetAction(&action);
    EXPECT_EQ(f.button->Caption(), "&Speichern");
    EXPECT_EQ(f.button->NumGlyphs(), 1);
    EXPECT_EQ(f.button->Glyph().Width(), 20);
    EXPECT_EQ(f.button->Glyph().Pixel(10, 10), clBlue);
    QTest::mouseClick(f.button, Qt::LeftButton);
    // A click on the button triggers the linked action once.
    EXPECT_EQ(triggered.count(), 1);
    action.setEnabled(false);
    // The button's enabled state keeps following the action after the link is made, not only at
    // the moment of linking.
    EXPECT_FALSE(f.button->isEnabled());
}

// At rest the face has the palette's button colour. Hovering sets the fade step to its full 8 and
// paints the flat hover colour, the same value the painter test expects for a flat hot face.
TEST(TLbButton, PaintsTheHoverColourWhileThePointerIsInside) {
    ButtonOnForm f;
    f.button->SetColorStyle(lcsUltraFlat1);
    const TColor face = FromQColor(f.button->palette().color(QPalette::Button));
    EXPECT_EQ(FromQColor(f.button->RenderFace().pixelColor(50, 10)), face);
    f.Enter();
    EXPECT_TRUE(f.button->IsMouseInside());
    EXPECT_EQ(f.button->FadeStep(), 8);
    EXPECT_EQ(FromQColor(f.button->RenderFace().pixelColor(50, 10)), 0xDED3D6u);
    // Without the slow fade the colour drops at once and the worker never
    // runs.
    f.Leave();
    EXPECT_EQ(f.button->FadeStep(), 0);
    EXPECT_TRUE(f.button->IsFadeWorkerParked());
    EXPECT_EQ(FromQColor(f.button->RenderFace().pixelColor(50, 10)), face);
}

// The button's top-left corner falls on parent pixel (10, 10), and its top edge at x 50 falls on
// (60, 10). Chrome leaves the style modern but the window opaque, so the corner shows the face
// colour. After SetStyle(bsModern) the red parent shows through the corner while the frame stays
// the same.
TEST(TLbButton, TransparentWindowShowsTheParentBehindTheCorners) {
    QWidget parent;
    parent.resize(200, 60);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    parent.setAutoFillBackground(true);
    auto* b = new TLbButton(&parent);
    b->move(10, 10);
    b->SetStyle(bsNormal);
    b->SetColorStyle(lcsChrome); // modern face, opaque window
    QImage opaque = parent.grab().toImage();
    EXPECT_EQ(FromQColor(opaque.pixelColor(10, 10)), 0xC0C0C0u);
    EXPECT_EQ(FromQColor(opaque.pixelColor(60, 10)), 0x808080u);

    b->SetStyle(bsModern);
    QImage transparent = parent.grab().toImage();
    EXPECT_EQ(FromQColor(transparent.pixelColor(10, 10)), clRed);
    EXPECT_EQ(FromQColor(transparent.pixelColor(60, 10)), 0x808080u);
}

TEST(TLbButton, FocusedOldStyleGetsABlackOutline) {
    ButtonOnForm f;
    // SetColorStyle(lcsDefault) resets the style to bsNormal, so bsOld is set again after it.
    f.button->SetStyle(bsOld);
    f.button->SetColorStyle(lcsDefault);
    f.button->SetStyle(bsOld);
    f.button->setFocus();
    QImage face = f.button->RenderFace();
    // A focused old-style button has a black line along its top edge, and the white highlight
    // starts inside it at (1, 1).
    EXPECT_EQ(FromQColor(face.pixelColor(50, 0)), clBlack);
    EXPECT_EQ(FromQColor(face.pixelColor(1, 1)), clWhite);
}

// With slow decease the worker stays parked while the pointer is inside and is woken only by
// leaving. QTRY polls with the event loop running until the step reaches 0 and the worker parks
// again.
TEST(TLbButtonFade, SlowDeceaseFadesOutAfterLeaving) {
    ButtonOnForm f;
    f.button->SetSlowDecease(true);
    f.Enter();
    EXPECT_EQ(f.button->FadeStep(), 8);
    EXPECT_TRUE(f.button->IsFadeWorkerParked());
    f.Leave();
    EXPECT_FALSE(f.button->IsFadeWorkerParked());
    QTRY_COMPARE_WITH_TIMEOUT(f.button->FadeStep(), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(f.button->IsFadeWorkerParked(), 5000);
}

TEST(TLbButtonFade, ComingBackDuringTheFadeHoldsTheHoverColour) {
    ButtonOnForm f;
    f.button->SetSlowDecease(true);
    f.Enter();
    f.Leave();
    // Waits until the fade has taken at least one step before the pointer comes back.
    QTRY_VERIFY_WITH_TIMEOUT(f.button->FadeStep() < 8, 5000);
    f.Enter();
    EXPECT_EQ(f.button->FadeStep(), 8);
    // Steps already on their way must not take the colour away.
    QTest::qWait(10 * TLbButtonThread::StepMilliseconds);
    // Ten steps' time leaves room for any steps queued before the return to arrive.
    EXPECT_EQ(f.button->FadeStep(), 8);
    EXPECT_TRUE(f.button->IsFadeWorkerParked());
}

// Twenty rounds: odd rounds switch the fade off after it has started and even rounds right after
// leaving, so both moments are covered. Each switch must remove the worker and drop the step to 0.
TEST(TLbButtonFade, SwitchingTheFadeOffInMidFadeStopsTheWorker) {
    ButtonOnForm f;
    for (int i = 0; i < 20; ++i) {
        f.button->SetSlowDecease(true);
        f.Enter();
        f.Leave();
        if (i % 2)
            QTRY_VERIFY_WITH_TIMEOUT(f.button->FadeStep() < 8, 5000);
        f.button->SetSlowDecease(false);
        EXPECT_FALSE(f.button->HasFadeWorker());
        EXPECT_EQ(f.button->FadeStep(), 0);
    }
    // Steps handed over before the switch change nothing any more.
    QTest::qWait(3 * TLbButtonThread::StepMilliseconds);
    EXPECT_EQ(f.button->FadeStep(), 0);
}

// Destroying the button must not wait for the worker to finish its fade.
TEST(TLbButtonFade, DestroyingAButtonInMidFadeReturnsAtOnce) {
    ButtonOnForm f;
    f.button->SetSlowDecease(true);
    f.Enter();
    f.Leave();
    QTRY_VERIFY_WITH_TIMEOUT(f.button->FadeStep() < 8, 5000);
    QElapsedTimer timer;
    timer.start();
    // The wait after the delete gives events still queued for the dead button a chance to be
    // delivered; they must change nothing.
    delete f.button;
    f.button = nullptr;
    // A step is 30 ms; a second leaves room for any loaded machine.
    EXPECT_LT(timer.elapsed(), 1000);
    // Steps it had handed over died with it.
    QTest::qWait(3 * TLbButtonThread::StepMilliseconds);
}

} // namespace
