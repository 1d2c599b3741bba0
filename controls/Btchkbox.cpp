/*
 * A three-state check box widget. Each state has its own bitmap and a count of 1 or 2 pictures in
 * that bitmap; painting shows the current state's picture beside the caption. A left-button
 * release inside the box, or Space, calls Click, which toggles, runs OnClick and takes the focus.
 * DialogChar toggles through an accelerator without running OnClick. Every setter ends in
 * update(), so the next paint shows the change.
 */
#include "Btchkbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "QtCanvas.h"
#include "ResourceBitmaps.h"

namespace {

int ClampNumGlyphs(int n) {
    // Clamped to 1..2: 0 gives 1, 2 stays 2, and 5 gives 2.
    return n < 1 ? 1 : (n >= 3 ? 2 : n);
}

} // namespace

TBitCheckBox::TBitCheckBox(QWidget* parent) : QWidget(parent) {
    resize(97, 17);
    // Clicking takes the focus explicitly, after the state has changed.
    setFocusPolicy(Qt::TabFocus);
    // The setters load the built-in images, and the counts are then forced back to 1, whatever the
    // widths of those images gave.
    SetCheckedBitmap(nullptr);
    SetGrayedBitmap(nullptr);
    SetUncheckedBitmap(nullptr);
    checkedNumGlyphs_ = grayedNumGlyphs_ = uncheckedNumGlyphs_ = 1;
}

void TBitCheckBox::SetGlyph(TBitmap& glyph, int& numGlyphs, const TBitmap* bitmap,
                            const char* resource) {
    glyph = bitmap ? *bitmap : LoadBitmapResource(resource);
    // The count is taken from the image only when its width is a whole multiple of its height:
    // 26×13 gives 2, and 39×13 gives 3, stored as 2. A 20×13 or empty image keeps the previous
    // count.
    if (glyph.Height() > 0 && glyph.Width() % glyph.Height() == 0)
        numGlyphs = ClampNumGlyphs(glyph.Width() / glyph.Height());
    update();
}

void TBitCheckBox::SetCheckedBitmap(const TBitmap* bitmap) {
    SetGlyph(checkedGlyph_, checkedNumGlyphs_, bitmap, "CHECKED");
}

void TBitCheckBox::SetGrayedBitmap(const TBitmap* bitmap) {
    SetGlyph(grayedGlyph_, grayedNumGlyphs_, bitmap, "GRAYED");
}

void TBitCheckBox::SetUncheckedBitmap(const TBitmap* bitmap) {
    SetGlyph(uncheckedGlyph_, uncheckedNumGlyphs_, bitmap, "UNCHECKED");
}

void TBitCheckBox::SetCheckedNumGlyphs(int n) {
    checkedNumGlyphs_ = ClampNumGlyphs(n);
    update();
}

void TBitCheckBox::SetGrayedNumGlyphs(int n) {
    grayedNumGlyphs_ = ClampNumGlyphs(n);
    update();
}

void TBitCheckBox::SetUncheckedNumGlyphs(int n) {
    uncheckedNumGlyphs_ = ClampNumGlyphs(n);
    update();
}

void TBitCheckBox::SetAlignment(TAlignment value) {
    if (value == alignment_)
        return;
    alignment_ = value;
    update();
}

void TBitCheckBox::SetState(TCheckBoxState value) {
    if (value == state_)
        return;
    state_ = value;
    update();
}

void TBitCheckBox::SetCaption(const AnsiString& value) {
    caption_ = value;
    update();
}

void TBitCheckBox::SetColor(TColor value) {
    color_ = value;
    update();
}

void TBitCheckBox::SetCtl3D(bool value) {
    ctl3D_ = value;
    update();
}

void TBitCheckBox::SetFont(const TFont& value) {
    font_ = value;
    update();
}

void TBitCheckBox::Toggle() {
    // Goes through SetState, so the box repaints. Without AllowGrayed a grayed box still moves on
    // to checked.
    switch (state_) {
    case cbUnchecked:
        SetState(allowGrayed_ ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

bool TBitCheckBox::CanFocus() const {
    return isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
}

void TBitCheckBox::Click() {
    Toggle();
    // OnClick may delete the box; the focus is only taken if the box survived.
    QPointer<TBitCheckBox> alive(this);
    if (OnClick)
        OnClick(this);
    if (alive && CanFocus())
        setFocus(Qt::MouseFocusReason);
}

bool TBitCheckBox::DialogChar(char typed) {
    // Returning false lets the form offer the key to other controls.
    if (!IsAccel(typed, caption_) || !isEnabled() || !CanFocus())
        return false;
    setFocus(Qt::ShortcutFocusReason);
    // The box toggles only if the focus actually arrived, and OnClick is not run; the key counts
    // as handled either way.
    if (hasFocus())
        Toggle();
    return true;
}

void TBitCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtCanvas canvas(painter, palette());
    canvas.Font = font_;
    const TRect client{0, 0, width(), height()};

    canvas.Brush.SetColor(color_);
    // With the default face colour the background is left unpainted.
    if (color_ != clBtnFace)
        canvas.FillRect(client);
    canvas.Brush.Style = bsClear;

    const TBitmap* glyph = &uncheckedGlyph_;
    int numGlyphs = uncheckedNumGlyphs_;
    if (state_ == cbChecked) {
        glyph = &checkedGlyph_;
        numGlyphs = checkedNumGlyphs_;
    } else if (state_ == cbGrayed) {
        glyph = &grayedGlyph_;
        numGlyphs = grayedNumGlyphs_;
    }
    // The width of one picture in the strip: a 26-pixel strip of two gives 13.
    int gw = glyph->Width() / numGlyphs;
    int gh = glyph->Height();

    int textHeight = canvas.TextHeight(caption_);
    TRect r;
    // Right-justified text starts 4 pixels past the picture. The width of one '&' is taken off
    // when the caption contains one.
    r.Left = alignment_ == taRightJustify ? gw + 4 : 1;
    r.Right = r.Left + canvas.TextWidth(caption_);
    if (caption_.find('&') != AnsiString::npos)
        r.Right -= canvas.TextWidth("&");
    // The text box is 2 pixels above centre and 3 pixels taller than the text, clipped to the
    // control.
    r.Top = (client.Height() - textHeight) / 2 - 2;
    r.Bottom = r.Top + textHeight + 3;
    r = IntersectRect(r, client);

    const unsigned flags = DT_SINGLELINE | DT_VCENTER;
    TColor fontColor = canvas.Font.Color;
    if (isEnabled()) {
        TRect t = r;
        canvas.DrawText(caption_, t, flags);
    } else {
        // Disabled text is drawn in the shadow colour. With Ctl3D a highlight copy, shifted one
        // pixel right and down, is drawn beneath it.
        if (ctl3D_) {
            TRect shifted{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
            canvas.Font.Color = clBtnHighlight;
            canvas.DrawText(caption_, shifted, flags);
        }
        canvas.Font.Color = clBtnShadow;
        TRect t = r;
        canvas.DrawText(caption_, t, flags);
    }
    // The font colour and brush are restored so later drawing does not inherit the disabled
    // colours.
    canvas.Font.Color = fontColor;
    canvas.Brush.SetColor(color_);

    if (hasFocus())
        canvas.DrawFocusRect(r);

    // Without a usable picture only the caption is drawn.
    if (gw <= 0 || gh <= 0)
        return;
    int x = alignment_ == taLeftJustify ? client.Width() - gw : 0;
    int y = (client.Height() - gh) / 2;
    // The second picture is used only while disabled, and only if the strip holds two.
    int sourceX = (!isEnabled() && numGlyphs == 2) ? gw : 0;
    // The picture's transparent colour takes the box's own colour.
    TBitmap box = glyph->Copy(sourceX, 0, gw, gh);
    box.Transparent = false;
    box.ReplaceColor(glyph->TransparentColor(), canvas.ColorToRGB(color_));
    canvas.Draw(x, y, box);
}

void TBitCheckBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        mousePressed_ = true;
}

void TBitCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A click needs a left press and a left release inside the box. mousePressed_ is cleared on
    // every release, so a press that ended outside the box never clicks later.
    bool click = mousePressed_ && event->button() == Qt::LeftButton &&
                 rect().contains(event->position().toPoint());
    mousePressed_ = false;
    if (click)
        Click();
}

void TBitCheckBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        event->accept();
        // Holding the key down does not make the box flicker.
        if (!event->isAutoRepeat())
            Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TBitCheckBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TBitCheckBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void TBitCheckBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Painting depends on isEnabled() and the palette, so either change repaints.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
}
