// The program's colour dialog, system report and info window on a real X server, driven as a
// user would: the pop-up menu by the right mouse button, keys and clicks.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

using e2e::At;
using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

enum Entry { SystemInfo = 2, Farbe = 3, QueltInfo = 5 };

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window colour of the saved line as a screen pixel: the value keeps red in its low byte.
unsigned PixelOf(long colour) {
    return unsigned(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

TEST(DialogsX11, AColourChosenInTheDialogColoursTheWindowAndIsSaved) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    ASSERT_TRUE(e2e::Choose(server, main, Farbe));
    Window dialog = None;
    ASSERT_TRUE(server.WaitForWindow("Farbe", dialog)) << "no colour dialog appeared";
    // The user sees the red swatch, clicks it and confirms with Enter.
    raster::Rect d = server.Geometry(dialog);
    std::optional<raster::Point> red;
    ASSERT_TRUE(WaitFor([&] {
        auto p = server.Pixels(d);
        for (int i = 0; i < int(p.size()) && !red; ++i)
            if (p[std::size_t(i)] == 0xFF0000)
                red = raster::Point{d.Left + i % d.Width() + 2, d.Top + i / d.Width() + 2};
        return red.has_value();
    })) << "no red swatch on the dialog";
    e2e::Click(server, *red, 1);
    e2e::Key(server, "Return");
    ASSERT_TRUE(WaitFor([&] { return !server.Viewable(dialog); })) << "the dialog stayed open";
    std::string saved;
    ASSERT_TRUE(WaitFor([&] { return !(saved = ReadAll(run.SettingsPath())).empty(); }));
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
    long colour = std::stol(saved);
    EXPECT_EQ(colour, 255) << "not red";
    unsigned want = PixelOf(colour);
    raster::Rect r = server.Geometry(main);
    // The window background left of the labels takes the colour; the panels keep theirs. The
    // labels' text begins four pixels in once the first sample has come (after two seconds, so
    // on a loaded machine before this look).
    EXPECT_TRUE(WaitFor([&] {
        auto pixels = server.Pixels(
            raster::Rect::FromSize(r.Left + e2e::ClientLeft, r.Top + e2e::ClientTop + 40, 4, 4));
        return e2e::CountOf(pixels, want) == 16;
    })) << "the window background is not "
        << std::hex << want;
    auto panel = server.Pixels(
        raster::Rect::FromSize(r.Left + e2e::ClientLeft + 6, r.Top + e2e::ClientTop + 22, 1, 1));
    EXPECT_EQ(panel[0], e2e::ButtonFace);
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

// The same from the keyboard alone: the menu by Shift+F10, "Farbe" by its letter, the mixing
// pane by Alt+D, green typed into its field, Enter.
TEST(DialogsX11, AColourTypedFromTheKeyboardIsChosen) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    auto focused = [&](Window w) {
        return WaitFor([&] {
            Window focus = None;
            int revert = 0;
            XGetInputFocus(server.Peer(), &focus, &revert);
            return focus == w;
        });
    };
    e2e::Click(server, At(server, main, e2e::ClientLeft + 6, e2e::ClientTop + 55), 1);
    ASSERT_TRUE(focused(main)) << "our window did not get the keyboard";
    auto before = e2e::PopupWindows(server);
    e2e::Key(server, "shift+F10");
    ASSERT_NE(e2e::WaitForNewPopup(server, before), None) << "Shift+F10 opened no menu";
    e2e::Key(server, "f");
    Window dialog = None;
    ASSERT_TRUE(server.WaitForWindow("Farbe", dialog)) << "no colour dialog appeared";
    ASSERT_TRUE(focused(dialog)) << "the dialog did not get the keyboard";
    for (const char* key : {"alt+d", "alt+n", "2", "5", "5", "Tab", "Return"})
        e2e::Key(server, key);
    ASSERT_TRUE(WaitFor([&] { return !server.Viewable(dialog); })) << "the dialog stayed open";
    std::string saved;
    ASSERT_TRUE(WaitFor([&] { return !(saved = ReadAll(run.SettingsPath())).empty(); }));
    EXPECT_EQ(saved, "65280\r\n") << "not green";
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

TEST(DialogsX11, TheReportScrollsThroughTheWindowAndTheGaugesComeBack) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    raster::Rect r = server.Geometry(main);
    // The gauges' row: the first sample paints them green or red on yellow.
    raster::Rect gauges =
        raster::Rect::FromSize(r.Left + e2e::ClientLeft + 85, r.Top + e2e::ClientTop + 29, 71, 67);
    auto gaugeColours = [&] {
        auto p = server.Pixels(gauges);
        return e2e::CountOf(p, 0xFFFF00) + e2e::CountOf(p, 0x008000) + e2e::CountOf(p, 0xFF0000);
    };
    ASSERT_TRUE(WaitFor([&] { return gaugeColours() > 1000; }, 5000)) << "no gauges showed";
    ASSERT_TRUE(e2e::Choose(server, main, SystemInfo));
    // The panel covers the gauges; its lines rise through it in blue.
    raster::Rect face =
        raster::Rect::FromSize(r.Left + e2e::ClientLeft + 7, r.Top + e2e::ClientTop + 31, 141, 61);
    EXPECT_TRUE(WaitFor([&] { return gaugeColours() == 0; }, 3000)) << "the gauges still show";
    EXPECT_TRUE(WaitFor([&] { return e2e::CountOf(server.Pixels(face), 0x0000FF) > 20; }, 10000))
        << "no blue text passed";
    // About 17 seconds after it started the run ends and the gauges show again.
    EXPECT_TRUE(WaitFor([&] { return gaugeColours() > 1000; }, 25000))
        << "the gauges did not come back";
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

TEST(DialogsX11, TheInfoWindowOpensFromTheMenuAndEscapeClosesIt) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    ASSERT_TRUE(e2e::Choose(server, main, QueltInfo));
    Window info = None;
    ASSERT_TRUE(server.WaitForWindow("Info", info)) << "no info window appeared";
    raster::Rect box = server.Geometry(info);
    EXPECT_EQ(box.Width(), 391 + 2 * e2e::FrameWidth);
    EXPECT_EQ(box.Height(), 226 + 2 * e2e::FrameWidth + e2e::CaptionHeight);
    // The picture's night sky shows at the left of the panel.
    EXPECT_TRUE(WaitFor([&] {
        auto p = server.Pixels(raster::Rect::FromSize(box.Left + 30, box.Top + 60, 60, 30));
        return e2e::CountOf(p, 0x000080) + e2e::CountOf(p, 0x000000) > 600;
    })) << "no picture";
    // A modal dialog of the main window, as the manager is told.
    EXPECT_EQ(server.Cardinals(info, server.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM),
              std::vector<unsigned long>{server.Intern("_NET_WM_WINDOW_TYPE_DIALOG")});
    Window owner = None;
    EXPECT_TRUE(XGetTransientForHint(server.Peer(), info, &owner));
    EXPECT_EQ(owner, main);
    // The manager rewrites the state when it takes the window on: look until it has, not at a
    // moment.
    EXPECT_TRUE(WaitFor([&] { return e2e::HasState(server, info, "_NET_WM_STATE_MODAL"); }));
    e2e::Key(server, "Escape");
    EXPECT_TRUE(WaitFor([&] { return !server.Viewable(info); })) << "Escape left it open";
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

} // namespace
