/*
 * Stores a TColor on a widget as a dynamic property and paints the widget's background with it
 * through its palette.
 */
#include "WidgetColor.h"

#include <QApplication>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include "QtCanvas.h"

namespace {
const char* const kColorProperty = "kavalkadoColor";
}

void SetWidgetColor(QWidget* widget, TColor color) {
    // The TColor itself is kept, not the resolved QColor, so a system colour comes back as the
    // same TColor.
    widget->setProperty(kColorProperty, QVariant::fromValue(static_cast<uint>(color)));
    QPalette palette = widget->palette();
    QColor q = ToQColor(color, QApplication::palette());
    palette.setColor(QPalette::Window, q);
    palette.setColor(QPalette::Button, q);
    // An edit fills its text area, not its window, with its colour.
    if (qobject_cast<QLineEdit*>(widget))
        palette.setColor(QPalette::Base, q);
    widget->setPalette(palette);
    // Without auto-fill, the Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

TColor WidgetColor(const QWidget* widget) {
    QVariant value = widget->property(kColorProperty);
    return value.isValid() ? static_cast<TColor>(value.toUInt()) : clBtnFace;
}
