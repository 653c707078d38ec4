// The real program under window managers that put a frame of their own around its window though
// it asks for none (twm, fvwm, herbstluftwm), with panels of another program along the top
// (30 px) and the left (40 px): the program places the window without the user's help, and
// wherever it puts it, the whole frame is inside the work area.
#include "tests/e2e/DockPanels.h"
#include "tests/e2e/ManagerHome.h"

#include <gtest/gtest.h>

using e2e::Text;
using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

struct Framer {
    const char* Name;
    std::vector<std::string> Command;
};

const Framer Framers[] = {
    {"twm", {"twm"}},
    {"fvwm", {"fvwm"}},
    {"herbstluftwm", {"herbstluftwm"}},
};

const raster::Rect Work{40, 30, 1024, 768};

void PrintTo(const Framer& f, std::ostream* out) {
    *out << f.Name;
}

class Frames : public testing::TestWithParam<Framer> {};

TEST_P(Frames, PutTheWholeFrameInsideTheWorkArea) {
    const Framer& f = GetParam();
    if (!x11test::HaveProgram(f.Command[0]))
        GTEST_SKIP() << f.Name << " is not installed";
    e2e::ManagerHome home;
    TestServer server(24, true, {}, {}, f.Command);
    REQUIRE_SERVER(server);
    ASSERT_TRUE(home.Started(f.Name)) << f.Name << " did not read its settings";
    // The panels are there first: a panel that comes later is another test's.
    e2e::DockPanels dock(30, 40);
    ASSERT_TRUE(dock.Shown(server)) << "the panels did not show";
    VantrelRun run;
    if (!e2e::ShownWithoutUser()) {
        kill(server.Manager(), SIGKILL); // it holds the server: nothing else could end
        FAIL() << f.Name << " waits for the user to place the window";
    }
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    // The manager frames it, or this test shows nothing.
    ASSERT_TRUE(WaitFor([&] { return server.OuterRect(main) != server.Geometry(main); }))
        << f.Name << " puts no frame around the window";

    // "Unten rechts" at the start, and chosen again after "Oben links": the frame 20 px inside
    // the work area's right and bottom edges.
    auto atBottomRight = [&] {
        const raster::Rect frame = server.OuterRect(main);
        return frame.Right == Work.Right - 20 && frame.Bottom == Work.Bottom - 20;
    };
    EXPECT_TRUE(WaitFor(atBottomRight)) << "the frame at " << Text(server.OuterRect(main));
    ASSERT_TRUE(e2e::Choose(server, main, 0)) << "no menu opened"; // "Oben links": the corner
    EXPECT_TRUE(WaitFor([&] {
        const raster::Rect frame = server.OuterRect(main);
        return frame.Left == Work.Left && frame.Top == Work.Top;
    })) << "the frame at "
        << Text(server.OuterRect(main));
    ASSERT_TRUE(e2e::Choose(server, main, 1)) << "no menu opened";
    EXPECT_TRUE(WaitFor(atBottomRight)) << "the frame at " << Text(server.OuterRect(main));
}

INSTANTIATE_TEST_SUITE_P(Tested, Frames, testing::ValuesIn(Framers),
                         [](const testing::TestParamInfo<Framer>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
