#pragma once
// What a preview frame shows, and what its report paints for the same page
// and size on a fresh image: the two must match pixel for pixel.

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "PaintBox.h"
#include "Printbase.h"
#include "QtCanvas.h"
#include "Startlistframe.h"

// The page as the frame shows it now (through a paint event).
inline QImage ShownPage(TPrintFrame& frame) {
    return frame.PaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The frame's page painted by its report on a white image of the paint
// box's size.
inline QImage PaintedPage(TPrintFrame& frame) {
    QImage image(frame.PaintBox->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter, frame.PaintBox->palette());
    frame.Report()->PrintPage(frame.Page(), image.width(), image.height(), &canvas);
    return image;
}
