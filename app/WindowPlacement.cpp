#include "WindowPlacement.h"

#include <algorithm>

namespace {

struct Span {
    int start;
    int extent;
};

// One direction of the window: at start and minimum long, it grows
// towards wanted, first away from the area's start, then towards it.
Span grown(int start, int minimum, int wanted, int areaStart, int areaExtent) {
    const int growth = std::max(std::min(wanted, areaExtent) - minimum, 0);
    const int after = std::clamp(areaStart + areaExtent - (start + minimum), 0, growth);
    const int before = std::clamp(start - areaStart, 0, growth - after);
    return {start - before, minimum + after + before};
}

} // namespace

QRect StartingWindowGeometry(QPoint topLeft, QSize needed, QSize minimum, const QRect& available) {
    const Span x =
        grown(topLeft.x(), minimum.width(), needed.width(), available.left(), available.width());
    const Span y =
        grown(topLeft.y(), minimum.height(), needed.height(), available.top(), available.height());
    return QRect(x.start, y.start, x.extent, y.extent);
}
