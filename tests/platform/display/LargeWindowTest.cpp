// Where a top-level window goes that is larger than the work area: its caption stays on the
// monitor, however little room the docks leave.
#include "platform/display/LargeWindow.h"

#include <gtest/gtest.h>

namespace {

using raster::Rect;

TEST(LargeWindow, KeepsItsTopLeftOnTheMonitor) {
    const Rect monitor = Rect::FromSize(0, 0, 1024, 768);
    const Rect tiny = Rect::FromSize(0, 0, 1, 1);
    struct Case {
        const char* Name;
        Rect Window; // as the program asked
        Rect Work;
        Rect Expected;
    };
    const Case cases[] = {
        // "Unten rechts" computed from a 1 x 1 work area: 20 px in, a caption above its bottom.
        {"bottom right of a 1x1 area", Rect::FromSize(-188, -151, 169, 132), tiny,
         Rect::FromSize(0, 0, 169, 132)},
        {"a 1x1 area far right", Rect::FromSize(835, 616, 169, 132),
         Rect::FromSize(1000, 700, 1, 1), Rect::FromSize(855, 636, 169, 132)},
        {"docks leave a strip 100 wide", Rect::FromSize(-89, 300, 169, 132), Rect{0, 0, 100, 768},
         Rect::FromSize(0, 300, 169, 132)},
        {"docks leave a strip 100 high", Rect::FromSize(300, -52, 169, 132),
         Rect{0, 668, 1024, 768}, Rect::FromSize(300, 636, 169, 132)},
        {"fits: where asked, even partly outside", Rect::FromSize(-50, 700, 169, 132),
         Rect{40, 30, 1024, 768}, Rect::FromSize(-50, 700, 169, 132)},
        {"exactly as large as the area", Rect::FromSize(10, 10, 169, 132),
         Rect::FromSize(10, 10, 169, 132), Rect::FromSize(10, 10, 169, 132)},
        {"larger than the monitor too", Rect::FromSize(-600, -400, 2000, 900), tiny,
         Rect::FromSize(0, 0, 2000, 900)},
        {"on a second monitor's area", Rect::FromSize(1000, 5, 169, 132),
         Rect::FromSize(1100, 10, 50, 50), Rect::FromSize(855, 10, 169, 132)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(display::PlaceLargeWindow(c.Window, c.Work, monitor), c.Expected);
    }
}

} // namespace
