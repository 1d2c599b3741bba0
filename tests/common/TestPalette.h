#pragma once
// A fixed palette with the classic button colours, so face colours in
// tests do not depend on the style Qt picked.

#include <QColor>
#include <QPalette>

inline QPalette TestPalette() {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(212, 208, 200));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    return palette;
}
