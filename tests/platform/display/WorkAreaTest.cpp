// The work area from docks' struts and the manager's _NET_WORKAREA, and where windows go when it
// changes: numbers of other programs that make no sense are ignored, never trusted.
#include "platform/display/WorkArea.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using display::ComputeWorkArea;
using display::Strut;
using raster::Rect;

// Stands for both the monitor and the root in the single-monitor cases, and for the area before or
// after a change in the window cases. Right and bottom are one past the last pixel, so the edges
// are 1024 and 768 where a strut's span ends at 1023 and 767.
const Rect Screen = Rect::FromSize(0, 0, 1024, 768);

// A strut as a dock sets it: left, right, top, bottom, then the spans (12 items).
std::vector<unsigned long> Partial(unsigned long l, unsigned long r, unsigned long t,
                                   unsigned long b, unsigned long ly0 = 0, unsigned long ly1 = 767,
                                   unsigned long ry0 = 0, unsigned long ry1 = 767,
                                   unsigned long tx0 = 0, unsigned long tx1 = 1023,
                                   unsigned long bx0 = 0, unsigned long bx1 = 1023) {
    // The spans follow in pairs: y for the left and right struts, x for the top and bottom ones,
    // both ends included. The defaults cover a whole edge of a 1024 by 768 root. On the 2048-wide
    // root the default top span covers the left monitor only, so cases for the right one pass
    // their own.
    return {l, r, t, b, ly0, ly1, ry0, ry1, tx0, tx1, bx0, bx1};
}

// Each case turns raw property items into struts and cuts them from one monitor. A strut that
// would leave nothing, or whose span misses the monitor, must leave the area as it was.
TEST(WorkArea, IsTheMonitorLessTheStrutsThatReachIntoIt) {
    const Rect twoMonitors = Rect::FromSize(0, 0, 2048, 768);
    const Rect leftMonitor = Rect::FromSize(0, 0, 1024, 768);
    const Rect rightMonitor = Rect::FromSize(1024, 0, 1024, 768);
    struct Case {
        const char* Name;
        Rect Monitor;
        // Struts are measured from the root's edges, not the monitor's: a right strut of 50 on a
        // 2048-wide root starts at x = 1998, so it never reaches a left monitor that ends at 1024.
        Rect Root;
        std::vector<std::vector<unsigned long>> Partials; // one per dock
        // Four items without spans, so the strut holds along the whole edge: 25 on top moves the
        // area's top to 25.
        std::vector<unsigned long> Plain;                 // a dock with _NET_WM_STRUT only
        Rect Expected;
    };
    // When struts meet, the one that would empty the area is dropped: 600 from the left leaves 600
    // to 1024, and 500 from the right would end the area at 524, so only the left one counts. A
    // span of 0 to 0 is taken as unset and means the whole edge, unlike a reversed one, which
    // voids the strut.
    const Case cases[] = {
        {"no dock", Screen, Screen, {}, {}, Screen},
        {"left", Screen, Screen, {Partial(40, 0, 0, 0)}, {}, Rect{40, 0, 1024, 768}},
        {"right", Screen, Screen, {Partial(0, 60, 0, 0)}, {}, Rect{0, 0, 964, 768}},
        {"top", Screen, Screen, {Partial(0, 0, 30, 0)}, {}, Rect{0, 30, 1024, 768}},
        {"bottom", Screen, Screen, {Partial(0, 0, 0, 40)}, {}, Rect{0, 0, 1024, 728}},
        {"top and left docks",
         Screen,
         Screen,
         {Partial(0, 0, 30, 0), Partial(40, 0, 0, 0)},
         {},
         Rect{40, 30, 1024, 768}},
        {"plain strut", Screen, Screen, {}, {0, 0, 25, 0}, Rect{0, 25, 1024, 768}},
        {"a panel on the other monitor",
         leftMonitor,
         twoMonitors,
         {Partial(0, 0, 30, 0, 0, 0, 0, 0, 1024, 2047)},
         {},
         leftMonitor},
        {"the panel's own monitor",
         rightMonitor,
         twoMonitors,
         {Partial(0, 0, 30, 0, 0, 0, 0, 0, 1024, 2047)},
         {},
         Rect{1024, 30, 2048, 768}},
        {"a right panel of the right monitor leaves the left one",
         leftMonitor,
         twoMonitors,
         {Partial(0, 50, 0, 0)},
         {},
         leftMonitor},
        {"a strut as wide as the monitor", Screen, Screen, {Partial(1024, 0, 0, 0)}, {}, Screen},
        {"a strut wider than the root", Screen, Screen, {Partial(5000, 0, 0, 0)}, {}, Screen},
        {"a negative strut", Screen, Screen, {Partial(0, 0, 0xFFFFFFFF, 0)}, {}, Screen},
        {"struts that meet",
         Screen,
         Screen,
         {Partial(600, 500, 0, 0)},
         {},
         Rect{600, 0, 1024, 768}},
        {"a span beyond the monitor", Screen, Screen, {Partial(40, 0, 0, 0, 800, 900)}, {}, Screen},
        {"a reversed span", Screen, Screen, {Partial(40, 0, 0, 0, 700, 100)}, {}, Screen},
        {"spans left at 0 to 0 (awesome's bar) on the right monitor",
         rightMonitor,
         twoMonitors,
         {Partial(0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0)},
         {},
         Rect{1024, 21, 2048, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Strut> struts;
        for (const auto& p : c.Partials) {
            Strut s;
            // A strut may be refused here or ignored later by ComputeWorkArea; the case checks
            // only the resulting area.
            if (display::StrutFromCardinals(p, {}, c.Root, s))
                struts.push_back(s);
        }
        Strut plain;
        if (display::StrutFromCardinals({}, c.Plain, c.Root, plain))
            struts.push_back(plain);
        // The last two lists, the manager's figure and the current desktop, are empty so that the
        // struts alone decide.
        EXPECT_EQ(ComputeWorkArea(c.Monitor, c.Root, struts, {}, {}), c.Expected);
    }
}

TEST(WorkArea, TakesTheManagersFigureOnlyWhenItMakesSense) {
    // Fits a 32-bit int by itself, but origin plus width, big + big, does not.
    const unsigned long big = 0x7FFFFFFF;
    Strut top;
    // Every expected area below starts from this dock, so the test stops if it can't be read.
    ASSERT_TRUE(display::StrutFromCardinals(Partial(0, 0, 30, 0), {}, Screen, top));
    struct Case {
        const char* Name;
        // Four items per desktop: x, y, width, height. Desktop number 1 therefore takes items 4 to
        // 7.
        std::vector<unsigned long> Published;
        std::vector<unsigned long> Desktop;
        Rect Expected; // with a 30-pixel dock on top
    };
    // A usable figure is intersected with what the dock leaves: 0, 0, 1000, 700 under a dock of 30
    // gives 0, 30, 1000, 700. A desktop number outside the list falls back to the first four
    // items. If the intersection is empty, as with a height of 20 above the dock's 30, the figure
    // is dropped and the strut stays.
    const Case cases[] = {
        {"absent", {}, {}, Rect{0, 30, 1024, 768}},
        {"narrower", {40, 0, 984, 768}, {}, Rect{40, 30, 1024, 768}},
        {"of the current desktop", {0, 0, 1024, 768, 0, 0, 1000, 700}, {1}, Rect{0, 30, 1000, 700}},
        {"a desktop beyond the list", {0, 0, 1000, 768}, {7}, Rect{0, 30, 1000, 768}},
        {"a huge desktop number", {0, 0, 1000, 768}, {ULONG_MAX}, Rect{0, 30, 1000, 768}},
        {"too few items", {0, 0, 1000}, {}, Rect{0, 30, 1024, 768}},
        {"not four per desktop", {0, 0, 1000, 768, 5}, {}, Rect{0, 30, 1024, 768}},
        {"huge width", {big, 0, big, 768}, {}, Rect{0, 30, 1024, 768}},
        {"negative origin", {0xFFFFFFD8, 0, 1024, 768}, {}, Rect{0, 30, 1024, 768}},
        {"larger than the root", {0, 0, 1025, 768}, {}, Rect{0, 30, 1024, 768}},
        {"empty", {10, 10, 0, 0}, {}, Rect{0, 30, 1024, 768}},
        {"only above the dock", {0, 0, 1024, 20}, {}, Rect{0, 30, 1024, 768}},
        // What managers publish: the whole screen, or their own panels only (a tray at the
        // bottom, as jwm's; a reserve on the right, as fvwm's); the docks' struts still count.
        {"the whole screen", {0, 0, 1024, 768}, {}, Rect{0, 30, 1024, 768}},
        {"the manager's own tray only", {0, 0, 1024, 743}, {}, Rect{0, 30, 1024, 743}},
        {"the manager's own reserve only", {0, 0, 904, 768}, {}, Rect{0, 30, 904, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ComputeWorkArea(Screen, Screen, {top}, c.Published, c.Desktop), c.Expected);
    }
}

// A display change moves a window back inside at its distance from the nearest corner; on
// another monitor one that still fits stays where it is, on the same one it follows its corner
// as panels come and go.
TEST(WorkArea, KeepsAWindowInsideAtItsCorner) {
    const Rect wide = Rect::FromSize(0, 0, 1280, 800);
    const Rect small = Rect::FromSize(0, 0, 1024, 640);
    const Rect bottomPanel = Rect{0, 0, 1024, 746};
    // Ends at 1004 and 748, 20 pixels from the screen's right and bottom edges; the expected
    // places below keep that gap.
    const Rect bottomRight = Rect::FromSize(835, 616, 169, 132);
    struct Case {
        const char* Name;
        Rect Window, Before, After, Expected;
        // Cases that don't set it count as a move to another monitor, where a window that still
        // fits isn't moved.
        bool SameMonitor = false;
    };
    // With the bottom edge at 746, the window's top becomes 746 - 20 - 132 = 594. At 758 it would
    // still fit, yet on the same monitor it moves to 606 to keep its gap. A window that stuck out
    // before has no gap to keep and ends flush: 1024 - 169 = 855. One larger than the area keeps
    // its size and goes to the area's top left.
    const Case cases[] = {
        {"a panel comes below", bottomRight, Screen, bottomPanel,
         Rect::FromSize(835, 594, 169, 132), true},
        {"a panel too low to reach it comes below", bottomRight, Screen, Rect{0, 0, 1024, 758},
         Rect::FromSize(835, 606, 169, 132), true},
        {"the panel below goes", Rect::FromSize(835, 594, 169, 132), bottomPanel, Screen,
         bottomRight, true},
        {"a panel on the other edge", bottomRight, Screen, Rect{0, 30, 1024, 768}, bottomRight,
         true},
        {"a panel above a window at the top left", Rect::FromSize(100, 100, 169, 132), Screen,
         Rect{0, 30, 1024, 768}, Rect::FromSize(100, 130, 169, 132), true},
        {"a larger monitor", bottomRight, Screen, wide, bottomRight},
        {"bottom right", Rect::FromSize(1091, 648, 169, 132), wide, small,
         Rect::FromSize(835, 488, 169, 132)},
        {"top right", Rect::FromSize(1091, 10, 169, 132), wide, small,
         Rect::FromSize(835, 10, 169, 132)},
        {"bottom left", Rect::FromSize(5, 648, 169, 132), wide, small,
         Rect::FromSize(5, 488, 169, 132)},
        {"still fits", Rect::FromSize(100, 100, 169, 132), wide, small,
         Rect::FromSize(100, 100, 169, 132)},
        {"a panel comes", Rect::FromSize(0, 0, 169, 132), Screen, Rect{40, 30, 1024, 768},
         Rect::FromSize(40, 30, 169, 132)},
        {"partly outside before", Rect::FromSize(1200, 700, 169, 132), wide, small,
         Rect::FromSize(855, 508, 169, 132)},
        {"larger than the area", Rect::FromSize(500, 500, 2000, 900), wide, small,
         Rect::FromSize(0, 0, 2000, 900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(display::KeepInside(c.Window, c.Before, c.After, c.SameMonitor), c.Expected);
    }
}

} // namespace
