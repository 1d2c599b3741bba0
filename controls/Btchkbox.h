#pragma once
// A three-state check box whose box is one of three bitmaps, one per
// state, with the caption beside it. OnClick runs only when the user
// clicks it or presses Space on it, never when the program sets the state
// or the box is toggled by its accelerator.

#include <QWidget>

#include "Canvas.h"
#include "Form.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TBitCheckBox : public QWidget, public DialogKeyControl {
    Q_OBJECT
public:
    explicit TBitCheckBox(QWidget* parent = nullptr);

    // Each state's image: one picture, or a strip of two equal ones of
    // which the second is shown while the box is disabled. nullptr restores
    // the built-in image.
    const TBitmap& CheckedGlyph() const { return checkedGlyph_; }
    void SetCheckedBitmap(const TBitmap* bitmap);
    const TBitmap& GrayedGlyph() const { return grayedGlyph_; }
    void SetGrayedBitmap(const TBitmap* bitmap);
    const TBitmap& UncheckedGlyph() const { return uncheckedGlyph_; }
    void SetUncheckedBitmap(const TBitmap* bitmap);

    // 1 or 2; smaller values store 1, larger ones 2.
    int CheckedNumGlyphs() const { return checkedNumGlyphs_; }
    void SetCheckedNumGlyphs(int n);
    int GrayedNumGlyphs() const { return grayedNumGlyphs_; }
    void SetGrayedNumGlyphs(int n);
    int UncheckedNumGlyphs() const { return uncheckedNumGlyphs_; }
    void SetUncheckedNumGlyphs(int n);

    // taRightJustify: box at the left, caption to its right; taLeftJustify:
    // caption at the left, box at the right edge.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState value);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool value) { allowGrayed_ = value; }
    AnsiString Caption() const { return caption_; }
    void SetCaption(const AnsiString& value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value);

    TNotifyEvent OnClick;

    // The next state: unchecked, then grayed when allowed, then checked.
    virtual void Toggle();
    // A user's click: toggles, runs OnClick, takes the focus.
    void Click();

    bool DialogKey(int, Qt::KeyboardModifiers) override { return false; }
    bool DialogChar(char typed) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool CanFocus() const;
    void SetGlyph(TBitmap& glyph, int& numGlyphs, const TBitmap* bitmap, const char* resource);

    TBitmap checkedGlyph_;
    TBitmap uncheckedGlyph_;
    TBitmap grayedGlyph_;
    TAlignment alignment_ = taRightJustify;
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    int checkedNumGlyphs_ = 1;
    int grayedNumGlyphs_ = 1;
    int uncheckedNumGlyphs_ = 1;
    AnsiString caption_;
    TColor color_ = clBtnFace;
    bool ctl3D_ = true;
    TFont font_;
    bool mousePressed_ = false;
};
