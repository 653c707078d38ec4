// A manager with a bar of its own that is override-redirect and reserves its edge with a strut
// that gives no spans, and may show a moment after the manager (awesome's top bar): "Oben links"
// puts the window below the bar, not over it.
#include "tests/e2e/ManagerHome.h"
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

// The manager's bar: a viewable override-redirect child of the root that reserves the top edge;
// its bottom, or -1 while there is none.
int BarBottom(const TestServer& server) {
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(server.Peer(), server.Root(), &root, &parent, &children, &count))
        return -1;
    int bottom = -1;
    const Atom partial = server.Intern("_NET_WM_STRUT_PARTIAL");
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(server.Peer(), children[i], &a) || !a.override_redirect ||
            a.map_state != IsViewable)
            continue;
        auto strut = server.Cardinals(children[i], partial, XA_CARDINAL);
        if (strut.size() >= 4 && strut[2] > 0 && a.y == 0)
            bottom = int(strut[2]);
    }
    if (children)
        XFree(children);
    return bottom;
}

// Chooses a menu entry once the pointer's row is lit: a click on a menu that has not yet taken
// the pointer's motion is lost under some managers.
bool Choose(const TestServer& server, Window main, int entry) {
    Window menu = e2e::OpenMenu(server, e2e::MenuSpot(server, main));
    if (menu == None)
        return false;
    const raster::Point at = e2e::MenuEntryPoint(server, menu, entry);
    e2e::MoveTo(server, at);
    const raster::Rect r = server.Geometry(menu);
    WaitFor([&] {
        auto margin = server.Pixels(raster::Rect::FromSize(r.Left + 3, at.Y, 1, 1));
        return !margin.empty() && margin[0] != e2e::MenuColour;
    });
    server.Run({"xdotool", "click", "1"}); // the pointer is there: a move to it never syncs
    return true;
}

TEST(ManagerBars, TopLeftIsBelowAwesomesBar) {
    if (!x11test::HaveProgram("awesome"))
        GTEST_SKIP() << "awesome is not installed";
    e2e::ManagerHome home;
    TestServer server(24, true, {}, {}, {"awesome"});
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    ASSERT_TRUE(WaitFor([&] { return BarBottom(server) > 0; })) << "no bar of the manager showed";
    const int bar = BarBottom(server);

    ASSERT_TRUE(Choose(server, main, 0)) << "no menu opened"; // "Oben links"
    EXPECT_TRUE(WaitFor([&] {
        const raster::Rect r = server.Geometry(main);
        return r.Top >= bar && r.Top < bar + 40 && r.Left >= 0 && r.Left < 10;
    })) << "at "
        << server.Geometry(main).Left << ", " << server.Geometry(main).Top << ", the bar ends at "
        << bar;
}

} // namespace
