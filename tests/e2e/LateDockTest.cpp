// A panel that comes after the program, as at a login where the panel starts a moment later:
// the window at the bottom right moves above it, to where it would have been with the panel
// there first; and when the panel goes again, back to the screen's corner (a panel that
// restarts leaves the window where it was).
#include "tests/e2e/DockPanels.h"
#include "tests/e2e/ManagerHome.h"
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

struct Desktop {
    const char* Name;
    std::vector<std::string> Command; // empty: no manager
};

const Desktop Desktops[] = {
    {"no_manager", {}},
    {"openbox", {"openbox", "--sm-disable"}},
    {"i3", {"i3", "-c", "i3/config"}},
};

// "Unten rechts" in a work area ending at `bottom`: 20 px inside the right edge, a caption's
// height above the bottom.
raster::Rect BottomRight(int bottom) {
    return raster::Rect::FromSize(1024 - 20 - e2e::OuterWidth,
                                  bottom - e2e::CaptionHeight - e2e::OuterHeight, e2e::OuterWidth,
                                  e2e::OuterHeight);
}

std::string Where(const TestServer& server, Window w) {
    const raster::Rect r = server.Geometry(w);
    return std::to_string(r.Left) + ", " + std::to_string(r.Top);
}

void PrintTo(const Desktop& d, std::ostream* out) {
    *out << d.Name;
}

class LateDock : public testing::TestWithParam<Desktop> {};

TEST_P(LateDock, MovesTheWindowAboveAPanelThatComesAndBackWhenItGoes) {
    const Desktop& d = GetParam();
    if (!d.Command.empty() && !x11test::HaveProgram(d.Command[0]))
        GTEST_SKIP() << d.Name << " is not installed";
    e2e::ManagerHome home;
    TestServer server(24, !d.Command.empty(), {}, {}, d.Command);
    REQUIRE_SERVER(server);

    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    ASSERT_TRUE(WaitFor([&] { return server.Geometry(main) == BottomRight(768); }))
        << "at " << Where(server, main) << " before the panel";

    const int panel = 22; // as high as i3's bar
    e2e::DockPanels dock(0, 0, 0, panel);
    EXPECT_TRUE(WaitFor([&] { return server.Geometry(main) == BottomRight(768 - panel); }))
        << "at " << Where(server, main) << " with the panel; " << run.ErrorOutput();

    dock.Stop(SIGKILL);
    EXPECT_TRUE(WaitFor([&] { return server.Geometry(main) == BottomRight(768); }))
        << "at " << Where(server, main) << " once the panel has gone";
}

INSTANTIATE_TEST_SUITE_P(Tested, LateDock, testing::ValuesIn(Desktops),
                         [](const testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
