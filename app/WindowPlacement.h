#pragma once
// Where the main window opens and how large.

#include <QPoint>
#include <QRect>
#include <QSize>

// The main window's own size, the smallest it opens at.
inline constexpr QSize kMainFormSize(800, 600);

// The main window's place and size when it opens: as large as its pages
// need, as far as the screen's available area has room, and never smaller
// than minimum. It stands at topLeft and grows to the right and down;
// where the area ends first, it grows to the left and up as far as the
// area reaches. A window of the smallest size stays at topLeft, also when
// it already reaches past the area.
QRect StartingWindowGeometry(QPoint topLeft, QSize needed, QSize minimum, const QRect& available);
