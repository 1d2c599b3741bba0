/*
 * Draws the frame and then the caption, centred in the contents rectangle with the painter's
 * default font and pen.
 */
#include "Panel.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}
