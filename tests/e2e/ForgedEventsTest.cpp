// The real program under events another client forged.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

using e2e::At;
using e2e::OpenMenu;
using e2e::VantrelRun;
using x11test::TestServer;

namespace {

// A synthetic ConfigureNotify that places the window somewhere it is not, near or far, at the
// screen's corner or off it: menus open where the pointer is, a second one as well as the
// first, and "Ende" ends the program.
TEST(ForgedEvents, AForgedConfigureNotifyMovesNoMenu) {
    struct Case {
        const char* Name;
        int DeltaX, DeltaY; // from the real place, unless absolute
        bool Absolute;
    };
    const Case cases[] = {
        {"near", 12, 7, false},
        {"the screen's corner", 0, 0, true},
        {"far outside", 32767, 32767, true},
        {"negative", -400, -300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestServer server;
        REQUIRE_SERVER(server);
        VantrelRun run;
        Window main = e2e::WaitForMainWindow(server);
        ASSERT_NE(main, None) << run.ErrorOutput();
        raster::Rect real = server.Geometry(main);

        XEvent e{};
        e.xconfigure.type = ConfigureNotify;
        e.xconfigure.event = main;
        e.xconfigure.window = main;
        e.xconfigure.x = c.Absolute ? c.DeltaX : real.Left + c.DeltaX;
        e.xconfigure.y = c.Absolute ? c.DeltaY : real.Top + c.DeltaY;
        e.xconfigure.width = real.Width();
        e.xconfigure.height = real.Height();
        XSendEvent(server.Peer(), main, False, StructureNotifyMask, &e);
        // Delivered before any input the clicks below make.
        XSync(server.Peer(), False);
        ASSERT_EQ(server.Geometry(main), real) << "the forged event moved the window";

        const raster::Point first = At(server, main, e2e::ClientLeft + 8, e2e::ClientTop + 60);
        Window menu = OpenMenu(server, first);
        EXPECT_TRUE(e2e::OpensAt(server.Geometry(menu), first));
        ASSERT_NE(menu, None);
        e2e::Key(server, "Escape");
        ASSERT_TRUE(x11test::WaitFor([&] { return !server.Viewable(menu); }));

        const raster::Point second = At(server, main, e2e::ClientLeft + 100, e2e::ClientTop + 30);
        menu = OpenMenu(server, second);
        EXPECT_TRUE(e2e::OpensAt(server.Geometry(menu), second));
        ASSERT_NE(menu, None) << "the second menu opened nothing";
        e2e::Click(server, e2e::MenuEntryPoint(server, menu, 6), 1); // "Ende"
        EXPECT_EQ(run.WaitForExit(), 0) << run.Outcome();
    }
}

} // namespace
