// The real program at the bottom right of a screen that is turned on its side (1024 x 768 to
// 768 x 1024) and back, under window managers that react to the turn in steps of their own
// (xfwm4 publishes the new work area after the new screen and moves windows meanwhile, twm keeps
// to the screen it started on) and under ones that do not: each time, the window ends at the
// bottom right of the new work area.
//
// This Xvfb turns no output (its one CRTC has no rotations), so the turn is what a rotation
// tells the clients: the screen and its monitor at the turned size, through RandR. The server
// starts at the largest size and the test sets the landscape mode before the manager starts.
#include "tests/e2e/ManagerHome.h"

#include <gtest/gtest.h>

using e2e::Text;
using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

struct Turner {
    const char* Name;
    std::vector<std::string> Command; // empty: no manager
    // twm keeps to the screen of its start: turned, it lifts the frame to 16 px above that
    // screen's bottom. Turned back, the window keeps the distance from the bottom that twm left
    // it, or is at the bottom right when the turn came before the program heard of the lift.
    bool KeepsItsFirstScreen;
};

const Turner Turners[] = {
    {"none", {}, false},
    {"openbox", {"openbox", "--sm-disable"}, false},
    {"xfwm4", {"dbus-run-session", "xfwm4"}, false},
    {"twm", {"twm"}, true},
};

void PrintTo(const Turner& t, std::ostream* out) {
    *out << t.Name;
}

// Both sizes as modes of the server's one output, so that RandR can switch between them.
bool AddModes(const TestServer& server) {
    for (const char* mode : {"1024x768", "768x1024"}) {
        const std::string w = std::string(mode).substr(0, std::string(mode).find('x'));
        const std::string h = std::string(mode).substr(std::string(mode).find('x') + 1);
        if (server.Run({"xrandr", "--newmode", mode, "60", w, w, w, w, h, h, h, h}) != 0 ||
            server.Run({"xrandr", "--addmode", "screen", mode}) != 0)
            return false;
    }
    return true;
}

bool Turn(const TestServer& server, const char* mode) {
    return server.Run({"xrandr", "--output", "screen", "--mode", mode, "--fb", mode}) == 0;
}

class Rotation : public testing::TestWithParam<Turner> {};

TEST_P(Rotation, KeepsTheWindowAtTheBottomRightOfTheTurnedScreen) {
    const Turner& t = GetParam();
    for (const std::string& program : t.Command)
        if (program[0] != '-' && !x11test::HaveProgram(program))
            GTEST_SKIP() << program << " is not installed";
    if (!x11test::HaveProgram("xrandr"))
        GTEST_SKIP() << "xrandr is not installed";
    e2e::ManagerHome home;
    TestServer server(24, false, {"-screen", "0", "1024x1024x24"});
    REQUIRE_SERVER(server);
    ASSERT_TRUE(AddModes(server) && Turn(server, "1024x768")) << "RandR cannot set the modes";
    // The manager starts once the screen has its first size.
    if (!t.Command.empty()) {
        ASSERT_TRUE(server.StartManager(t.Command)) << t.Name << " did not start";
    }

    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    // 20 px inside the work area's right and bottom edges (no panels: the screen's), the frame
    // that twm adds included.
    auto atBottomRight = [&](int width, int height) {
        const raster::Rect frame = server.OuterRect(main);
        return frame.Right == width - 20 && frame.Bottom == height - 20;
    };
    EXPECT_TRUE(WaitFor([&] { return atBottomRight(1024, 768); }))
        << "at the start, the frame at " << Text(server.OuterRect(main));

    ASSERT_TRUE(Turn(server, "768x1024"));
    int gap = 20; // between the frame and the bottom of the turned screen
    if (t.KeepsItsFirstScreen) {
        EXPECT_TRUE(WaitFor([&] {
            const raster::Rect frame = server.OuterRect(main);
            return frame.Right == 768 - 20 && frame.Top == 768 - 16;
        })) << "turned, the frame at "
            << Text(server.OuterRect(main));
        gap = 1024 - server.OuterRect(main).Bottom;
    } else {
        EXPECT_TRUE(WaitFor([&] { return atBottomRight(768, 1024); }))
            << "turned, the frame at " << Text(server.OuterRect(main));
    }
    ASSERT_TRUE(Turn(server, "1024x768"));
    EXPECT_TRUE(WaitFor([&] {
        const raster::Rect frame = server.OuterRect(main);
        return frame.Right == 1024 - 20 &&
               (frame.Bottom == 768 - gap || (t.KeepsItsFirstScreen && frame.Bottom == 768 - 20));
    })) << "turned back, the frame at "
        << Text(server.OuterRect(main));
}

INSTANTIATE_TEST_SUITE_P(Tested, Rotation, testing::ValuesIn(Turners),
                         [](const testing::TestParamInfo<Turner>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
