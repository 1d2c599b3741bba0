// The bitmap check box: its states, when OnClick runs, and what it paints.

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "Btchkbox.h"
#include "QtCanvas.h"

namespace {

// The box is a child of the form, so the form owns it. OnClick counts calls and records the state
// at the moment it runs. The form is shown and activated before any test sends keys, because focus
// and the Alt accelerator need an active window.
struct BoxOnForm {
    BoxOnForm() {
        form.resize(200, 80);
        box = new TBitCheckBox(&form);
        box->move(10, 10);
        box->SetCaption("Neues &Design");
        box->OnClick = [this](QObject*) {
            ++clicks;
            statesSeen.push_back(box->State());
        };
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    Form form;
    TBitCheckBox* box = nullptr;
    int clicks = 0;
    std::vector<TCheckBoxState> statesSeen;
};

// From unchecked, clicks alternate between checked and unchecked. With grayed allowed, they run
// grayed, checked, unchecked and grayed again. A click also gives the box focus.
TEST(TBitCheckBox, ClicksCycleThroughTheStates) {
    struct Case {
        bool allowGrayed;
        std::vector<TCheckBoxState> states;
    };
    const Case cases[] = {
        {false, {cbChecked, cbUnchecked, cbChecked}},
        {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
    };
    for (const Case& c : cases) {
        BoxOnForm f;
        f.box->SetAllowGrayed(c.allowGrayed);
        for (size_t i = 0; i < c.states.size(); ++i)
            QTest::mouseClick(f.box, Qt::LeftButton);
        // OnClick runs after the toggle and sees the new state.
        EXPECT_EQ(f.statesSeen, c.states) << c.allowGrayed;
        EXPECT_TRUE(f.box->hasFocus());
    }
}

// Setters never call OnClick, while the space key does.
TEST(TBitCheckBox, OnClickRunsOnlyForTheUser) {
    BoxOnForm f;
    f.box->SetChecked(true);
    f.box->SetState(cbGrayed);
    f.box->SetState(cbUnchecked);
    EXPECT_EQ(f.clicks, 0);

    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_Space);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_TRUE(f.box->Checked());

    // The accelerator toggles without OnClick.
    f.form.setFocus();
    QTest::keyClick(&f.form, Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(f.box->Checked());
    EXPECT_TRUE(f.box->hasFocus());
    EXPECT_EQ(f.clicks, 1);

    // A press that is released outside is no click.
    QTest::mousePress(f.box, Qt::LeftButton);
    QTest::mouseRelease(f.box, Qt::LeftButton, {}, QPoint(150, 60));
    EXPECT_EQ(f.clicks, 1);

    // A disabled box ignores its accelerator and stays unchecked.
    f.box->setEnabled(false);
    QTest::keyClick(&f.form, Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(f.box->Checked());
}

// The image count is the bitmap's width divided by its height, capped at 2: 38 by 19 gives 2, and
// 57 by 19 would give 3 but is kept at 2. Set counts are clamped to 1 to 2, so 0 becomes 1 and 5
// becomes 2.
TEST(TBitCheckBox, ImageCountsFollowTheBitmaps) {
    TBitCheckBox box;
    EXPECT_EQ(box.CheckedGlyph().Width(), 19);
    EXPECT_EQ(box.CheckedGlyph().Height(), 14);
    EXPECT_EQ(box.CheckedNumGlyphs(), 1);
    TBitmap two(38, 19);
    box.SetCheckedBitmap(&two);
    EXPECT_EQ(box.CheckedNumGlyphs(), 2);
    TBitmap three(57, 19);
    box.SetGrayedBitmap(&three);
    EXPECT_EQ(box.GrayedNumGlyphs(), 2);
    box.SetCheckedBitmap(nullptr);
    EXPECT_EQ(box.CheckedGlyph().Width(), 19);
    EXPECT_EQ(box.CheckedNumGlyphs(), 2); // 19 by 14 is no whole strip: kept

    box.SetUncheckedNumGlyphs(0);
    EXPECT_EQ(box.UncheckedNumGlyphs(), 1);
    box.SetUncheckedNumGlyphs(5);
    EXPECT_EQ(box.UncheckedNumGlyphs(), 2);
}

// A two-image strip: red box for enabled, blue for disabled, with an olive
// corner that takes the control's colour.
TBitmap RedBlueStrip() {
    // The left 14 columns are red and the right 14 blue, with an olive pixel in the bottom row of
    // each half.
    TBitmap strip(28, 14, clRed);
    for (int y = 0; y < 14; ++y)
        for (int x = 14; x < 28; ++x)
            strip.SetPixel(x, y, clBlue);
    strip.SetPixel(0, 13, clOlive);
    strip.SetPixel(27, 13, clOlive);
    return strip;
}

// Enabled, the box paints the red half, and disabled the blue one; the olive pixel shows the
// yellow control colour. Left justify moves the image to the right edge, at x 97 - 14 = 83.
TEST(TBitCheckBox, PaintsTheStatesImageWithItsColourForTheTransparentOne) {
    QWidget parent;
    parent.resize(120, 40);
    auto* box = new TBitCheckBox(&parent);
    box->resize(97, 17);
    box->SetColor(clYellow);
    TBitmap strip = RedBlueStrip();
    box->SetUncheckedBitmap(&strip);
    ASSERT_EQ(box->UncheckedNumGlyphs(), 2);

    QImage enabled = box->grab().toImage();
    // 17 high, 14 high image: it starts at y 1.
    EXPECT_EQ(FromQColor(enabled.pixelColor(5, 5)), clRed);
    EXPECT_EQ(FromQColor(enabled.pixelColor(0, 14)), clYellow);
    EXPECT_EQ(FromQColor(enabled.pixelColor(13, 14)), clRed);
    EXPECT_EQ(FromQColor(enabled.pixelColor(60, 0)), clYellow); // filled background

    box->setEnabled(false);
    QImage disabled = box->grab().toImage();
    EXPECT_EQ(FromQColor(disabled.pixelColor(5, 5)), clBlue);
    EXPECT_EQ(FromQColor(disabled.pixelColor(13, 14)), clYellow);

    box->SetAlignment(taLeftJustify);
    QImage right = box->grab().toImage();
    EXPECT_EQ(FromQColor(right.pixelColor(97 - 14 + 3, 5)), clBlue);
    EXPECT_EQ(FromQColor(right.pixelColor(3, 5)), clYellow);
}

// The caption starts 4 pixels after the 19-wide image. Its width is measured with the box's font
// on a canvas over the grabbed image, and the painter ends before any pixel is read. The first
// black row found in columns 23 to 24 is the focus rectangle's top edge, and its last black pixel
// must end the caption within a pixel.
TEST(TBitCheckBox, FocusRectangleSurroundsTheCaptionWithoutItsAmpersand) {
    BoxOnForm f;
    f.box->SetColor(clWhite);
    f.box->setFocus();
    ASSERT_TRUE(f.box->hasFocus());
    QImage image = f.box->grab().toImage();
    // The focus dots run along the caption's top edge from x 19 + 4 = 23
    // to the caption's width without the "&".
    QPainter painter(&image);
    QtCanvas canvas(painter);
    canvas.Font = f.box->Font();
    int right = 23 + canvas.TextWidth("Neues &Design") - canvas.TextWidth("&");
    painter.end();
    int top = -1;
    for (int y = 0; y < image.height() && top < 0; ++y)
        for (int x = 23; x < 25; ++x)
            if (FromQColor(image.pixelColor(x, y)) == clBlack)
                top = y;
    ASSERT_GE(top, 0);
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (FromQColor(image.pixelColor(x, top)) == clBlack)
            last = x;
    EXPECT_NEAR(last, right - 1, 1);
}

} // namespace
