// The real program under window managers that put a frame of their own around its window though
// it asks for none (twm, fvwm, herbstluftwm), with panels of another program along the top
// (30 px) and the left (40 px): the program places the window without the user's help, and
// wherever it puts it, the whole frame is inside the work area.
#include "tests/e2e/ManagerHome.h"

#include <gtest/gtest.h>

#ifndef E2E_DOCK
#error "E2E_DOCK names the tests' panel program"
#endif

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

std::string Text(const raster::Rect& r) {
    return std::to_string(r.Left) + ", " + std::to_string(r.Top) + " - " + std::to_string(r.Right) +
           ", " + std::to_string(r.Bottom);
}

void Choose(const TestServer& server, Window main, int entry) {
    Window menu =
        e2e::OpenMenu(server, e2e::At(server, main, e2e::ClientLeft + 8, e2e::ClientTop + 60));
    ASSERT_NE(menu, None) << "no menu opened";
    e2e::Click(server, e2e::MenuEntryPoint(server, menu, entry), 1);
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
    pid_t dock = x11test::Spawn({E2E_DOCK, "30", "40"});
    ASSERT_TRUE(WaitFor([&] { return server.CountViewable("e2e dock") == 2; }))
        << "the panels did not show";
    VantrelRun run;
    if (!e2e::ShownWithoutUser(server)) {
        kill(server.Manager(), SIGKILL); // it holds the server: nothing else could end
        kill(dock, SIGTERM);
        x11test::Reap(dock, 5000);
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
    Choose(server, main, 0); // "Oben links": the frame at the work area's corner
    EXPECT_TRUE(WaitFor([&] {
        const raster::Rect frame = server.OuterRect(main);
        return frame.Left == Work.Left && frame.Top == Work.Top;
    })) << "the frame at "
        << Text(server.OuterRect(main)) << "; ";
    Choose(server, main, 1);
    EXPECT_TRUE(WaitFor(atBottomRight)) << "the frame at " << Text(server.OuterRect(main));
    kill(dock, SIGTERM);
    x11test::Reap(dock, 5000);
}

INSTANTIATE_TEST_SUITE_P(Tested, Frames, testing::ValuesIn(Framers),
                         [](const testing::TestParamInfo<Framer>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
