// The real program under matchbox, which makes every normal window fill the screen whatever its
// size hints say: the window's picture shows once at the top-left, the rest of the screen in
// the button face, and a right click anywhere on it opens the menu, whose "Ende" ends it.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

constexpr unsigned GaugeBack = 0xFFFF00; // the gauges' yellow, active or not

// Every pixel of `r` is the button face.
bool AllFace(const TestServer& server, raster::Rect r) {
    return e2e::CountOf(server.Pixels(r), e2e::ButtonFace) == r.Width() * r.Height();
}

TEST(FilledWindow, PictureOnceAndTheMenuWhereverTheWindowIsClicked) {
    if (!x11test::HaveProgram("matchbox-window-manager"))
        GTEST_SKIP() << "matchbox-window-manager is not installed";
    TestServer server(24, true, {}, {}, {"matchbox-window-manager"});
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    ASSERT_TRUE(WaitFor([&] {
        return server.Geometry(main) == raster::Rect{0, 0, 1024, 768};
    })) << "matchbox did not fill the screen with the window: the test shows nothing";

    // The pointer out of the way of what is looked at: the window's hint shows beside it.
    e2e::MoveTo(server, {1010, 750});
    // The gauges at the window's top-left, once: beside and below the picture only the face.
    const raster::Rect picture{0, 0, e2e::OuterWidth, e2e::OuterHeight};
    EXPECT_TRUE(WaitFor([&] { return e2e::CountOf(server.Pixels(picture), GaugeBack) > 100; }))
        << "no gauges at the window's top-left";
    const raster::Rect beside{e2e::OuterWidth, 0, 700, 2 * e2e::OuterHeight};
    const raster::Rect below{0, e2e::OuterHeight, 700, 600};
    EXPECT_TRUE(WaitFor([&] { return AllFace(server, beside) && AllFace(server, below); }))
        << "the window's picture shows more than once";

    // A right click far outside the picture opens the menu there.
    Window menu = e2e::OpenMenu(server, {600, 400});
    ASSERT_NE(menu, None) << "no menu opened at 600, 400; " << run.ErrorOutput();
    const raster::Rect r = server.Geometry(menu);
    EXPECT_LE(std::abs(r.Left - 600), 2) << "the menu is not at the pointer: " << r.Left;
    EXPECT_LE(std::abs(r.Top - 400), 2) << "the menu is not at the pointer: " << r.Top;
    // Its last entry, "Ende", ends the program.
    e2e::Click(server, e2e::MenuEntryPoint(server, menu, e2e::MenuEntries - 1), 1);
    EXPECT_EQ(run.WaitForExit(), 0) << run.Outcome();
}

} // namespace
