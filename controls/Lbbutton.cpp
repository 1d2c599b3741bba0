/*
 * An owner-drawn push button. LbPaintButton paints the face into an image, which paintEvent draws.
 * A hover fade is counted by a TLbButtonThread worker whose callback queues DoStep onto the
 * button's own thread. A mouse release, Return or Space, the default or cancel key, and the
 * accelerator all lead to Click, which sets down_ and calls DoClick. DoClick proceeds only while
 * down_ is set and then runs OnClick, sets the parent form's modal result and opens the popup
 * menu. The stock kinds table supplies the modal result, glyph resource and caption.
 */
#include "Lbbutton.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "QtAnsi.h"
#include "QtCanvas.h"
#include "ResourceBitmaps.h"

namespace {

// One row per stock kind; SetKind copies the matching row onto the button.
struct StockKind {
    TLbButtonKind kind;
    TModalResult modalResult;
    const char* glyph;
    const char* caption; // Windows-1252
};

// Kinds with mrNone set no modal result, so they close no form through it.
constexpr StockKind stockKinds[] = {
    {bkOK, mrOk, "LBOK", "OK"},
    {bkCancel, mrCancel, "LBCANCEL", "Abbrechen"},
    {bkHelp, mrNone, "LBHELP", "Hilfe"},
    {bkYes, mrYes, "LBYES", "Ja"},
    {bkNo, mrNo, "LBNO", "Nein"},
    {bkClose, mrNone, "LBCLOSE",
     "Schlie\xDF"
     "en"},
    {bkAbort, mrAbort, "LBABORT", "Abbrechen"},
    {bkRetry, mrRetry, "LBRETRY", "Wiederholen"},
    {bkIgnore, mrIgnore, "LBIGNORE", "Ignorieren"},
    {bkAll, mrAll, "LBALL", "Alle"},
};

int NormalisedKey(const QKeyEvent* event) {
    // Enter on the keypad is treated as Return throughout.
    return event->key() == Qt::Key_Enter ? Qt::Key_Return : event->key();
}

bool IsPressKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Space;
}

} // namespace

TLbButton::TLbButton(QWidget* parent) : QWidget(parent) {
    resize(100, 23);
    // The button takes the focus itself when pressed with the mouse.
    setFocusPolicy(Qt::TabFocus);
    // The fade worker exists from construction; SetSlowDecease(false) removes it.
    CreateFadeThread();
}

TLbButton::~TLbButton() {
    // DoStep returns at once once this is set.
    destroying_ = true;
    // Stops the worker even in mid-sleep; steps it already handed over
    // die with this object's pending events.
    fadeThread_.reset();
}

void TLbButton::CreateFadeThread() {
    fadeThread_ = std::make_unique<TLbButtonThread>([this] {
        // The callback runs on the worker thread and only queues DoStep onto this object's thread,
        // so fadeStep_ and painting are touched only there.
        QMetaObject::invokeMethod(
            this, [this] { DoStep(); }, Qt::QueuedConnection);
    });
}

bool TLbButton::IsFadeWorkerParked() const {
    // No worker counts as parked.
    return !fadeThread_ || fadeThread_->Suspended();
}

bool TLbButton::IsShownWithParent() const {
    // A parent that is hidden, such as a page that is not shown, makes the button count as not
    // shown.
    return parentWidget() && parentWidget()->isVisible();
}

void TLbButton::SetAlignment(TAlignment value) {
    alignment_ = value;
    update();
}

void TLbButton::SetCaption(const AnsiString& value) {
    caption_ = value;
    update();
}

void TLbButton::SetColor(TColor value) {
    color_ = value;
    update();
}

void TLbButton::SetColorWhenDown(TColor value) {
    colorWhenDown_ = value;
    update();
}

void TLbButton::SetHotTrackColor(TColor value) {
    hotTrackColor_ = value;
    update();
}

void TLbButton::SetFlat(bool value) {
    flat_ = value;
    update();
}

void TLbButton::SetLayout(TLbButtonLayout value) {
    layout_ = value;
    update();
}

void TLbButton::SetLightColor(TColor value) {
    lightColor_ = value;
    update();
}

void TLbButton::SetShadowColor(TColor value) {
    shadowColor_ = value;
    update();
}

void TLbButton::SetWordWrap(bool value) {
    wordWrap_ = value;
    update();
}

void TLbButton::SetUseHotTrackFont(bool value) {
    useHotTrackFont_ = value;
    update();
}

void TLbButton::SetFont(const TFont& value) {
    font_ = value;
    update();
}

void TLbButton::SetHotTrackFont(const TFont& value) {
    hotTrackFont_ = value;
    update();
}

void TLbButton::SetNumGlyphs(int value) {
    // A negative count would make the image width negative.
    numGlyphs_ = value < 0 ? 0 : value;
    update();
}

void TLbButton::SetModalResult(TModalResult value) {
    modalResult_ = value;
    // A button with its own modal result no longer counts as a stock kind.
    kind_ = bkCustom;
}

void TLbButton::SetGlyph(const TBitmap* value) {
    if (value) {
        glyph_ = *value;
        // The count comes from the strip: 64×16 gives 4, and an image of height 0 gives 0.
        numGlyphs_ = glyph_.Height() > 0 ? glyph_.Width() / glyph_.Height() : 0;
    } else {
        glyph_ = TBitmap();
        numGlyphs_ = 0;
    }
    // A glyph set here is no longer replaced by an action's icon.
    actionGlyph_ = false;
    kind_ = bkCustom;
    update();
}

void TLbButton::SetKind(TLbButtonKind value) {
    if (value != bkCustom) {
        // Every kind except bkCustom takes two pictures and the matching row's glyph, caption and
        // modal result. bkCustom keeps whatever the button has.
        numGlyphs_ = 2;
        for (const StockKind& stock : stockKinds) {
            if (stock.kind != value)
                continue;
            modalResult_ = stock.modalResult;
            glyph_ = LoadBitmapResource(stock.glyph);
            actionGlyph_ = false;
            caption_ = stock.caption;
        }
    }
    kind_ = value;
    update();
}

void TLbButton::SetStyle(TLbButtonStyle value) {
    style_ = value;
    // transparentWindow_ follows the style only here.
    transparentWindow_ = IsTransparentStyle(value);
    update();
}

void TLbButton::SetColorStyle(TLbColorStyle value) {
    if (value == lcsCustom)
        return;
    TColor color = color_;
    TColor fontColor = font_.Color;
    bool modern = false, quicken = false;
    // GetPreDefinedColors writes the colours and the flat, modern and quicken flags through its
    // reference arguments; lcsCustom returns earlier, so nothing is overwritten.
    GetPreDefinedColors(value, color, lightColor_, shadowColor_, colorWhenDown_, hotTrackColor_,
                        fontColor, flat_, modern, quicken);
    SetColor(color);
    font_.Color = fontColor;
    // Written directly: the window keeps whether it lets the parent show
    // through.
    style_ = quicken ? bsQuicken : (modern ? bsModern : bsNormal);
    update();
}

void TLbButton::SetSlowDecease(bool value) {
    slowDecease_ = value;
    if (value && !fadeThread_) {
        CreateFadeThread();
    } else if (!value && fadeThread_) {
        // Turning the fade off drops any hover tint at once instead of leaving it.
        fadeStep_ = 0;
        fadeThread_.reset();
    }
    update();
}

void TLbButton::SetPopupMenu(QMenu* menu) {
    popupMenu_ = menu;
    update();
}

void TLbButton::SetAction(QAction* action) {
    // Only the old action's connections to this button are removed.
    if (action_)
        disconnect(action_, nullptr, this, nullptr);
    action_ = action;
    if (action_) {
        connect(action_, &QAction::changed, this, &TLbButton::ActionChange);
        ActionChange();
    }
}

void TLbButton::ActionChange() {
    if (!action_)
        return;
    caption_ = FromQString(action_->text());
    setEnabled(action_->isEnabled());
    setVisible(action_->isVisible());
    setToolTip(action_->toolTip());
    QIcon icon = action_->icon();
    // The icon becomes the glyph only when the button has none or its glyph came from an action,
    // so a glyph from SetGlyph or SetKind is kept. The icon is drawn at its first available size,
    // or 16×16, as a single picture.
    if ((glyph_.Empty() || actionGlyph_) && !icon.isNull()) {
        QList<QSize> sizes = icon.availableSizes();
        QSize size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0xFF, 0x00, 0xFF));
        QPainter painter(&image);
        icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, QIcon::Normal);
        painter.end();
        glyph_ = FromQImage(image);
        numGlyphs_ = 1;
        actionGlyph_ = true;
    }
    update();
}

void TLbButton::Click() {
    // A handler may delete the button (closing a window that deletes
    // itself); nothing of it may be touched after that.
    QPointer<TLbButton> alive(this);
    // down_ opens DoClick's gate. The action is triggered after OnClick.
    down_ = true;
    DoClick();
    if (alive && action_)
        action_->trigger();
    if (!alive)
        return;
    // A click that could not happen (hidden, disabled) must not leave the
    // face pressed.
    down_ = false;
    update();
}

void TLbButton::DoClick() {
    // down_ is the gate: each press path sets it, and it is cleared before OnClick runs.
    if (isHidden() || !isEnabled() || !down_)
        return;
    down_ = false;
    QPointer<TLbButton> alive(this);
    if (OnClick)
        OnClick(this);
    if (!alive)
        return;
    // The modal result is set only after OnClick, and only if the button still exists. The popup
    // menu opens below the button's bottom-left corner.
    if (modalResult_ != mrNone)
        if (Form* form = Form::FindParentForm(this))
            form->SetModalResult(modalResult_);
    if (popupMenu_)
        popupMenu_->popup(mapToGlobal(QPoint(0, height())));
}

void TLbButton::DoMouseEnter() {
    if (!isEnabled() || isHidden() || !IsShownWithParent())
        return;
    mouseInside_ = true;
    // Step 8 is the full hover colour. Suspending the worker stops it counting down while the
    // pointer is inside.
    fadeStep_ = 8;
    // The hover colour holds while the pointer is inside, even when it
    // came back during a fade-out.
    if (fadeThread_)
        fadeThread_->Suspend();
    update();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TLbButton::DoMouseLeave() {
    mouseInside_ = false;
    // With slow decease the worker steps the colour down from 8 to 0; otherwise it drops at once.
    // OnMouseExit fires only for a usable, shown button.
    if (slowDecease_) {
        if (fadeThread_ && fadeThread_->Suspended())
            fadeThread_->Resume();
    } else {
        fadeStep_ = 0;
        update();
    }
    if (isEnabled() && !isHidden() && IsShownWithParent() && OnMouseExit)
        OnMouseExit(this);
}

void TLbButton::DoStep() {
    if (destroying_)
        return;
    // If the pointer came back before the tick arrived, the colour is pinned at full hover.
    if (mouseInside_) {
        fadeStep_ = 8;
        if (fadeThread_)
            fadeThread_->Suspend();
        update();
        return;
    }
    // Each tick lowers the step by one, so a full fade takes 8 ticks; at 0 the worker parks.
    --fadeStep_;
    if (fadeStep_ < 1) {
        fadeStep_ = 0;
        if (fadeThread_)
            fadeThread_->Suspend();
    }
    update();
}

QImage TLbButton::RenderFace() const {
    int w = width(), h = height();
    QImage image(w, h, QImage::Format_RGB32);
    bool transparent = IsTransparentStyle(style_);
    // A zero-sized image is returned already filled.
    image.fill(transparent ? QColor(0xFF, 0x00, 0xFF) : QColor(Qt::white));
    if (w <= 0 || h <= 0)
        return image;
    QPainter painter(&image);
    QtCanvas canvas(painter, palette());
    canvas.SetAliasedText(style_ == bsShape);
    bool focused = hasFocus();
    bool hot = mouseInside_ || focused;
    const TFont& font = (useHotTrackFont_ && hot) ? hotTrackFont_ : font_;
    bool hasPopup = popupMenu_ != nullptr;
    // A focused old-style face is painted 2 pixels smaller, copied one pixel inward and framed
    // with the default pen. The face is copied first so the image is not read while it is painted
    // into. While pressed, the shadow colour replaces the light one.
    if (style_ == bsOld && focused) {
        LbPaintButton(canvas, w - 2, h - 2, fadeStep_, numGlyphs_, glyph_, down_, hot, false,
                      isEnabled(), flat_, wordWrap_, hasPopup, style_, color_, colorWhenDown_,
                      hotTrackColor_, down_ ? shadowColor_ : lightColor_, shadowColor_, font,
                      layout_, caption_, alignment_);
        QImage face = image.copy();
        painter.drawImage(1, 1, face);
        canvas.Brush.Style = bsClear;
        canvas.Pen = TPen();
        canvas.Rectangle(0, 0, w, h);
    } else {
        LbPaintButton(canvas, w, h, fadeStep_, numGlyphs_, glyph_, down_, hot, false, isEnabled(),
                      flat_, wordWrap_, hasPopup, style_, color_, colorWhenDown_, hotTrackColor_,
                      lightColor_, shadowColor_, font, layout_, caption_, alignment_);
    }
    painter.end();
    // Transparent styles have LbTransparentKey keyed out.
    return transparent ? KeyedOut(image, LbTransparentKey) : image;
}

void TLbButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A window that does not let its parent show through has its own
    // colour behind the face's transparent corners.
    if (!transparentWindow_)
        painter.fillRect(rect(), ToQColor(color_, palette()));
    painter.drawImage(0, 0, RenderFace());
    // The focus rectangle is inset 4 pixels, and bsShape buttons get none.
    if (hasFocus() && isEnabled() && style_ != bsShape) {
        QtCanvas canvas(painter, palette());
        canvas.DrawFocusRect({4, 4, width() - 4, height() - 4});
    }
}

void TLbButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // A press only marks the button down and takes the focus; the click comes on release.
    if (event->button() == Qt::LeftButton && isEnabled()) {
        down_ = true;
        setFocus(Qt::MouseFocusReason);
        update();
    }
}

void TLbButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    QPointer<TLbButton> alive(this);
    // Any release clicks while down_ is set, wherever the pointer is.
    if (down_)
        Click();
    if (!alive)
        return;
    down_ = false;
    update();
}

void TLbButton::keyPressEvent(QKeyEvent* event) {
    int key = NormalisedKey(event);
    if (IsPressKey(key) && isEnabled()) {
        // Auto-repeat does not press the button again. pressedKey_ records which key pressed it.
        if (!event->isAutoRepeat()) {
            down_ = true;
            pressedKey_ = key;
            update();
        }
        event->accept();
        return;
    }
    // Escape, accelerators and the rest go on to the form.
    QWidget::keyPressEvent(event);
}

void TLbButton::keyReleaseEvent(QKeyEvent* event) {
    int key = NormalisedKey(event);
    if (IsPressKey(key)) {
        event->accept();
        // Only the release of the key this button saw pressed clicks it.
        if (!event->isAutoRepeat() && pressedKey_ == key) {
            pressedKey_ = 0;
            QPointer<TLbButton> alive(this);
            Click();
            if (!alive)
                return;
        }
        update();
        return;
    }
    QWidget::keyReleaseEvent(event);
    update();
}

void TLbButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TLbButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The release of a key pressed here now goes elsewhere.
    if (pressedKey_ != 0) {
        pressedKey_ = 0;
        down_ = false;
    }
    update();
}

void TLbButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    DoMouseEnter();
}

void TLbButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    DoMouseLeave();
}

void TLbButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Disabling or enabling the button cancels any press in progress.
    if (event->type() == QEvent::EnabledChange) {
        down_ = false;
        pressedKey_ = 0;
        update();
    }
}

bool TLbButton::DialogKey(int key, Qt::KeyboardModifiers modifiers) {
    // A button on a page that is not shown counts as hidden.
    bool usable = !isHidden() && isEnabled() && IsShownWithParent();
    // Only Return on the default button and Escape on the cancel button are taken. Escape with
    // Shift, Ctrl or Alt is refused.
    if (key == Qt::Key_Return && default_) {
        // A hidden or disabled default button takes no Enter, so it is
        // never left looking pressed.
        if (!usable)
            return false;
    } else if (key == Qt::Key_Escape && cancel_) {
        if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) || !usable)
            return false;
    } else {
        return false;
    }
    // A focused push button handles Enter itself. Escape it leaves alone,
    // so the cancel button takes it whatever has the focus.
    if (Form* form = Form::FindParentForm(this); form && key == Qt::Key_Return)
        if (QWidget* active = form->ActiveControl()) {
            // A focused control whose class name contains BUTTON, but not RADIOBUTTON, keeps
            // Enter. A focused TLbButton, for example, gives "TLBBUTTON" and so handles Return
            // itself through keyPressEvent.
            QString name = QString::fromLatin1(active->metaObject()->className()).toUpper();
            if (name.contains(QLatin1String("BUTTON")) &&
                !name.contains(QLatin1String("RADIOBUTTON")))
                return false;
        }
    down_ = true;
    Click();
    return true;
}

bool TLbButton::DialogChar(char typed) {
    if (!IsAccel(typed, caption_) || isHidden() || !isEnabled() || !IsShownWithParent())
        return false;
    // An accelerator clicks the button directly, without it taking the focus.
    down_ = true;
    Click();
    return true;
}
