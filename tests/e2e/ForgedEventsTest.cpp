// The real program under events another client forged.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

using e2e::At;
using e2e::OpenMenu;
using e2e::VantrelRun;
using x11test::TestServer;

namespace {

// A synthetic ConfigureNotify that places the window somewhere it is not: clicks still reach
// what is under the pointer, so the menu opens and "Ende" ends the program.
TEST(ForgedEvents, AForgedConfigureNotifyBreaksNoClick) {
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
    e.xconfigure.x = real.Left > 300 ? 10 : 600;
    e.xconfigure.y = real.Top > 300 ? 10 : 500;
    e.xconfigure.width = real.Width();
    e.xconfigure.height = real.Height();
    XSendEvent(server.Peer(), main, False, StructureNotifyMask, &e);
    // Delivered before any input the clicks below make.
    XSync(server.Peer(), False);
    ASSERT_EQ(server.Geometry(main), real) << "the forged event moved the window";

    Window menu = OpenMenu(server, At(server, main, e2e::ClientLeft + 8, e2e::ClientTop + 60));
    ASSERT_NE(menu, None) << "the right click missed the window";
    e2e::Click(server, e2e::MenuEntryPoint(server, menu, 6), 1); // "Ende"
    EXPECT_EQ(run.WaitForExit(), 0) << run.Outcome();
}

} // namespace
