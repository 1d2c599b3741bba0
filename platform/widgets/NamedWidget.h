#pragma once
// Windows laid out at fixed places, as their designs give them: each
// control gets its design name (tests and the look find it by that) and
// its rectangle in one step.

#include <QString>

template <typename W> W* Named(W* widget, const char* name, int x, int y, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}
