// The real program's main window on an X server with a window manager: where it appears, what it
// tells the manager, its stacking, and its first sample.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

using e2e::At;
using e2e::OpenMenu;
using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

// A panel along one screen edge that reserves space, as a desktop's task bar does.
Window CreateDock(const TestServer& server, int bottom, int right) {
    const int width = 1024, height = 768;
    raster::Rect r = bottom ? raster::Rect::FromSize(0, height - bottom, width, bottom)
                            : raster::Rect::FromSize(width - right, 0, right, height);
    Window dock = XCreateSimpleWindow(server.Peer(), server.Root(), r.Left, r.Top,
                                      unsigned(r.Width()), unsigned(r.Height()), 0, 0, 0x404040);
    Atom dockType = server.Intern("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(server.Peer(), dock, server.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&dockType), 1);
    // left, right, top, bottom, then the start and end of each along its edge.
    long strut[12] = {
        0, right, 0, bottom, 0, 0, 0, right ? height - 1 : 0, 0, 0, 0, bottom ? width - 1 : 0};
    XChangeProperty(server.Peer(), dock, server.Intern("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
    XChangeProperty(server.Peer(), dock, server.Intern("_NET_WM_STRUT"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(strut), 4);
    XMapWindow(server.Peer(), dock);
    XSync(server.Peer(), False);
    return dock;
}

raster::Rect WorkArea(const TestServer& server) {
    auto area = server.Cardinals(server.Root(), server.Intern("_NET_WORKAREA"), XA_CARDINAL);
    if (area.size() < 4)
        return {};
    return raster::Rect::FromSize(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

// Bottom right of the work area, 20 pixels short of its right edge, resting on the bottom of the
// full-screen client area (the work area less a caption bar): also when panels take space.
TEST(MainWindow, AppearsAtTheBottomRightOfTheWorkAreaWithItsOuterSize) {
    struct Case {
        const char* Name;
        int BottomPanel;
        int RightPanel;
    };
    const Case cases[] = {
        {"whole screen", 0, 0},
        {"panel at the bottom", 40, 0},
        {"panel at the right", 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestServer server(24, true);
        REQUIRE_SERVER(server);
        if (c.BottomPanel || c.RightPanel) {
            CreateDock(server, c.BottomPanel, c.RightPanel);
            ASSERT_TRUE(WaitFor([&] {
                return WorkArea(server) ==
                       raster::Rect::FromSize(0, 0, 1024 - c.RightPanel, 768 - c.BottomPanel);
            })) << "the manager did not take the panel's space off the work area";
        }
        raster::Rect work = WorkArea(server);
        ASSERT_FALSE(work.IsEmpty());

        VantrelRun run;
        ASSERT_TRUE(run.Started());
        Window main = e2e::WaitForMainWindow(server);
        ASSERT_NE(main, None) << run.ErrorOutput();
        int left = work.Width() - e2e::OuterWidth - 20;
        int top = work.Height() - e2e::CaptionHeight - e2e::OuterHeight;
        EXPECT_EQ(server.Geometry(main),
                  raster::Rect::FromSize(left, top, e2e::OuterWidth, e2e::OuterHeight));
        EXPECT_FALSE(run.Ended()) << run.Outcome();
    }
}

TEST(MainWindow, TellsTheManagerItsNamesClassProcessAndTopmostState) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();

    struct Text {
        const char* Property;
        const char* Type;
        std::string Value;
    };
    const Text texts[] = {
        {"WM_NAME", "STRING", "Vantrel 2.0"},
        {"_NET_WM_NAME", "UTF8_STRING", "Vantrel 2.0"},
        {"WM_ICON_NAME", "STRING", "Vantrel"},
        {"_NET_WM_ICON_NAME", "UTF8_STRING", "Vantrel"},
        {"WM_CLASS", "STRING", std::string("vantrel\0Vantrel\0", 16)},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.Property);
        Atom type = None;
        EXPECT_EQ(server.Text(main, t.Property, &type), t.Value);
        EXPECT_EQ(type, server.Intern(t.Type));
    }
    EXPECT_EQ(server.Cardinals(main, server.Intern("_NET_WM_PID"), XA_CARDINAL),
              std::vector<unsigned long>{static_cast<unsigned long>(run.Pid())});
    auto states = server.Cardinals(main, server.Intern("_NET_WM_STATE"), XA_ATOM);
    EXPECT_NE(std::find(states.begin(), states.end(), server.Intern("_NET_WM_STATE_ABOVE")),
              states.end());
}

// Another program's window activated over ours: the manager raises it over its other windows,
// and ours stays above it and visible.
TEST(MainWindow, StaysAboveAnotherProgramsWindowActivatedOverIt) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    raster::Rect ours = server.Geometry(main);

    auto stackIndex = [&](Window w) {
        auto list =
            server.Cardinals(server.Root(), server.Intern("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
        auto it = std::find(list.begin(), list.end(), w);
        return it == list.end() ? -1 : int(it - list.begin());
    };
    auto active = [&] {
        auto w = server.Cardinals(server.Root(), server.Intern("_NET_ACTIVE_WINDOW"), XA_WINDOW);
        return w.empty() ? Window(None) : Window(w[0]);
    };

    // Covers the whole of our window.
    Window other = server.CreateForeignWindow(
        raster::Rect::FromSize(ours.Left - 100, ours.Top - 100, 300, 250), "other program");
    // Mapped after `other`, so above it; once `other` is raised over it, the manager has done
    // all it does on activation.
    Window reference =
        server.CreateForeignWindow(raster::Rect::FromSize(10, 10, 50, 50), "reference");
    ASSERT_TRUE(WaitFor([&] { return stackIndex(reference) > stackIndex(other); }));
    ASSERT_GE(stackIndex(other), 0);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = other;
    e.xclient.message_type = server.Intern("_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // as a pager asks: no focus-stealing rules
    XSendEvent(server.Peer(), server.Root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(server.Peer(), False);
    ASSERT_TRUE(
        WaitFor([&] { return active() == other && stackIndex(other) > stackIndex(reference); }));

    EXPECT_GT(stackIndex(main), stackIndex(other));
    auto background = server.Pixels(raster::Rect::FromSize(ours.Left + e2e::ClientLeft + 2,
                                                           ours.Top + e2e::ClientTop + 50, 10, 10));
    EXPECT_EQ(e2e::CountOf(background, e2e::ButtonFace), 100) << "our window is covered";
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

// The free-memory panel and the gauges are blank until the first sample, two seconds after the
// start; then the panel shows text and the gauges their fill.
TEST(MainWindow, FirstSampleAppearsAfterAboutTwoSeconds) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    auto shownAt = std::chrono::steady_clock::now();
    raster::Rect ours = server.Geometry(main);
    // Inside the bevels of the free-memory panel (client 4, 4, 77 x 21) and of the first gauge
    // (client 85, 29, 71 x 19).
    auto panel = raster::Rect::FromSize(ours.Left + e2e::ClientLeft + 6,
                                        ours.Top + e2e::ClientTop + 6, 73, 17);
    auto gauge = raster::Rect::FromSize(ours.Left + e2e::ClientLeft + 85,
                                        ours.Top + e2e::ClientTop + 29, 71, 19);
    auto panelBlank = [&] {
        auto p = server.Pixels(panel);
        return e2e::CountOf(p, e2e::ButtonFace) == int(p.size());
    };
    auto gaugeBlank = [&] {
        auto p = server.Pixels(gauge);
        return e2e::CountOf(p, 0xFFFF00) == int(p.size());
    };
    // Only a first frame seen well before the first sample can show the blank state.
    if (shownAt - run.StartedAt() < std::chrono::milliseconds(1500)) {
        EXPECT_TRUE(panelBlank());
        EXPECT_TRUE(gaugeBlank());
    }

    ASSERT_TRUE(WaitFor([&] { return !panelBlank(); }, 10000)) << "no sample was shown";
    auto sampledAt = std::chrono::steady_clock::now();
    auto after = std::chrono::duration_cast<std::chrono::milliseconds>(sampledAt - run.StartedAt());
    // A lower bound only: a loaded machine makes it later, never earlier.
    EXPECT_GE(after.count(), 1800) << "the first sample came too early";
    RecordProperty("first_sample_ms", int(after.count()));
    EXPECT_TRUE(WaitFor([&] { return !gaugeBlank(); })) << "the gauge shows no fill";
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

} // namespace
