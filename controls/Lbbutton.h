#pragma once
// The painted push button of every dialog: the whole face comes from
// LbPaintButton, in one of six styles and any colour style; stock kinds
// with German captions and glyphs; default and cancel buttons for Enter and
// Escape on a Form; a modal result for its form; and a hover colour that,
// with SlowDecease, fades out in eight steps timed by a worker thread.

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "Form.h"
#include "Lbbuttons.h"

class TLbButton : public QWidget, public DialogKeyControl {
    Q_OBJECT
public:
    explicit TLbButton(QWidget* parent = nullptr);
    ~TLbButton() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    AnsiString Caption() const { return caption_; }
    void SetCaption(const AnsiString& value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // Always lcsCustom: a colour style only fills in the colours.
    TLbColorStyle ColorStyle() const { return lcsCustom; }
    void SetColorStyle(TLbColorStyle value);
    TColor ColorWhenDown() const { return colorWhenDown_; }
    void SetColorWhenDown(TColor value);
    bool Default() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    const TBitmap& Glyph() const { return glyph_; }
    // nullptr empties the glyph. NumGlyphs becomes width / height.
    void SetGlyph(const TBitmap* value);
    TColor HotTrackColor() const { return hotTrackColor_; }
    void SetHotTrackColor(TColor value);
    const TFont& HotTrackFont() const { return hotTrackFont_; }
    void SetHotTrackFont(const TFont& value);
    TLbButtonKind Kind() const { return kind_; }
    void SetKind(TLbButtonKind value);
    TLbButtonLayout Layout() const { return layout_; }
    void SetLayout(TLbButtonLayout value);
    TColor LightColor() const { return lightColor_; }
    void SetLightColor(TColor value);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int value);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor value);
    bool SlowDecease() const { return slowDecease_; }
    void SetSlowDecease(bool value);
    TLbButtonStyle Style() const { return style_; }
    void SetStyle(TLbButtonStyle value);
    bool UseHotTrackFont() const { return useHotTrackFont_; }
    void SetUseHotTrackFont(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value);
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu);
    // A linked action is run by a click and lends the button its text,
    // state and, while the button has no glyph of its own, its icon.
    QAction* Action() const { return action_; }
    void SetAction(QAction* action);

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

    // Presses and clicks the button as a user would.
    void Click();

    // Whether the window lets its parent show through where the face is
    // transparent: set by SetStyle, left alone by SetColorStyle.
    bool HasTransparentWindow() const { return transparentWindow_; }
    bool IsDown() const { return down_; }
    bool IsMouseInside() const { return mouseInside_; }
    int FadeStep() const { return fadeStep_; }
    // False while a fade-out is under way (and without a worker).
    bool IsFadeWorkerParked() const;
    bool HasFadeWorker() const { return fadeThread_ != nullptr; }

    // The face as it is painted now (without the parent's background).
    QImage RenderFace() const;

    bool DialogKey(int key, Qt::KeyboardModifiers modifiers) override;
    bool DialogChar(char typed) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DoClick();
    void DoMouseEnter();
    void DoMouseLeave();
    void DoStep();
    void CreateFadeThread();
    void ActionChange();
    bool IsShownWithParent() const;

    TAlignment alignment_ = taCenter;
    bool cancel_ = false;
    AnsiString caption_;
    TColor color_ = clBtnFace;
    TColor colorWhenDown_ = clNone;
    bool default_ = false;
    bool flat_ = false;
    TBitmap glyph_;
    TColor hotTrackColor_ = clNone;
    TFont hotTrackFont_;
    TLbButtonKind kind_ = bkCustom;
    TLbButtonLayout layout_ = blGlyphLeft;
    TColor lightColor_ = clWhite;
    TModalResult modalResult_ = mrNone;
    int numGlyphs_ = 0;
    TColor shadowColor_ = clGray;
    bool slowDecease_ = false;
    TLbButtonStyle style_ = bsNormal;
    bool useHotTrackFont_ = false;
    bool wordWrap_ = false;
    TFont font_;
    QPointer<QMenu> popupMenu_;
    QPointer<QAction> action_;
    bool transparentWindow_ = false;
    bool actionGlyph_ = false;

    bool down_ = false;
    bool mouseInside_ = false;
    std::unique_ptr<TLbButtonThread> fadeThread_;
    int fadeStep_ = 0;
    // The key whose press this button saw and whose release clicks it.
    int pressedKey_ = 0;
    bool destroying_ = false;
};
