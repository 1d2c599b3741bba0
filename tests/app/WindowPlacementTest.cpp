// Where the main window opens and how large, on the screen's available
// area.

#include <gtest/gtest.h>

#include "WindowPlacement.h"

namespace {

// Traced: 100 + 994 = 1094 passes 1024, so x moves to 1024 − 994 = 30; 100 + 700 = 800 passes 768,
// so y becomes 68; at 900 the smallest width reaches 1700, and that right edge stays, giving x =
// 1700 − 994 = 706; on the second screen 2300 + 994 passes 1920 + 1280 = 3200, giving x = 3200 −
// 994 = 2206.
TEST(StartingWindowGeometry, GrowsToWhatItNeedsWithinTheAreaAndNeverBelowTheSmallest) {
    const QSize smallest(800, 600);
    const QRect fullHd(0, 0, 1920, 1080);
    const QRect small(0, 0, 1024, 768);
    const struct {
        const char* what;
        QPoint corner;
        QSize needed;
        QRect area;
        QRect expected;
    } cases[] = {
        {"room to the right and below", {100, 100}, {994, 620}, fullHd, {100, 100, 994, 620}},
        {"needs less than the smallest", {100, 100}, {700, 500}, fullHd, {100, 100, 800, 600}},
        {"grows left where the right edge comes first",
         {100, 100},
         {994, 600},
         small,
         {30, 100, 994, 600}},
        {"grows up where the bottom comes first",
         {100, 100},
         {800, 700},
         small,
         {100, 68, 800, 700}},
        {"as large as the area where it needs more",
         {100, 100},
         {1200, 900},
         small,
         {0, 0, 1024, 768}},
        {"stays where the smallest already reaches past the area",
         {320, 140},
         {994, 620},
         QRect(0, 0, 800, 600),
         {320, 140, 800, 600}},
        {"partly left of the area: grows right only",
         {-50, 100},
         {994, 600},
         small,
         {-50, 100, 994, 600}},
        {"partly right of the area: its right edge stays",
         {900, 100},
         {994, 600},
         small,
         {706, 100, 994, 600}},
        {"on a second screen, below a top panel",
         {2000, 150},
         {994, 620},
         QRect(1920, 30, 1280, 994),
         {2000, 150, 994, 620}},
        {"at a second screen's right edge",
         {2300, 150},
         {994, 620},
         QRect(1920, 30, 1280, 994),
         {2206, 150, 994, 620}},
    };
    // The smallest size of 800 x 600 is the same for every case, so only corner, needed size and
    // area change the result.
    for (const auto& c : cases)
        EXPECT_EQ(StartingWindowGeometry(c.corner, c.needed, smallest, c.area), c.expected)
            << c.what;
}

} // namespace
