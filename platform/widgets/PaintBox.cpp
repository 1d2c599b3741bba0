/*
 * Hands a widget's painting to OnPaint through a canvas that lives only for that paint. With
 * AlignClient set, an event filter on the parent keeps the box on the parent's contents rectangle
 * and below its siblings, whenever the parent resizes, shows or changes its margins.
 */
#include "PaintBox.h"

#include <QEvent>
#include <QPainter>

#include "QtCanvas.h"

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::SetAlignClient(bool value) {
    alignClient_ = value;
    if (parentWidget()) {
        if (value)
            parentWidget()->installEventFilter(this);
        else
            parentWidget()->removeEventFilter(this);
    }
    FollowParent();
}

void TPaintBox::FollowParent() {
    if (!alignClient_ || !parentWidget())
        return;
    // The client area: a window's caption band (kept free by its contents
    // margins) stays the caption's to paint.
    setGeometry(parentWidget()->contentsRect());
    // Below its siblings, the box stays behind the parent's other controls.
    lower();
}

bool TPaintBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::ContentsRectChange))
        FollowParent();
    // The event still reaches the parent.
    return false;
}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (!OnPaint)
        return;
    QPainter painter(this);
    QtCanvas canvas(painter, palette());
    canvas_ = &canvas;
    // Clears canvas_ even when OnPaint throws, so Canvas never points at the destroyed stack
    // canvas.
    struct Reset {
        QtCanvas*& c;
        ~Reset() { c = nullptr; }
    } reset{canvas_};
    OnPaint(this);
}
