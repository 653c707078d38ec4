// The real program under five window managers, with panels of another program along the top
// (30 px) and the left (40 px) edge: where "Unten rechts" and "Oben links" put the window, that it
// stays above another program's window activated over it, and that Alt+F4 ends it.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef E2E_DOCK
#error "E2E_DOCK names the tests' panel program"
#endif

using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

struct Desktop {
    const char* Name;
    std::vector<std::string> Command;
    bool PublishesWorkArea; // _NET_WORKAREA; i3 publishes none
};

// The managers' own panels are turned off, so that the work area is what our panels leave:
// 40, 30 to the screen's corner at 1024, 768.
const Desktop Managers[] = {
    {"openbox", {"openbox", "--sm-disable"}, true},
    {"fluxbox", {"fluxbox"}, true},
    {"icewm", {"icewm"}, true},
    {"metacity", {"metacity", "--sm-disable"}, true},
    {"i3", {"i3", "-c", "i3/config"}, false},
};

const raster::Rect Work{40, 30, 1024, 768};

// A home of the test's own for the managers' settings.
class Home {
public:
    Home() {
        char pattern[] = "/tmp/vantrel-desktop-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        FPath = pattern;
        namespace fs = std::filesystem;
        fs::create_directories(FPath + "/.icewm");
        fs::create_directories(FPath + "/.fluxbox");
        fs::create_directories(FPath + "/i3");
        std::ofstream(FPath + "/.icewm/preferences") << "ShowTaskBar=0\n";
        std::ofstream(FPath + "/.fluxbox/init") << "session.screen0.toolbar.visible: false\n";
        // Marked as of the current format: an old one would be converted, with a bar added.
        std::ofstream(FPath + "/i3/config") << "# i3 config file (v4)\nfont pango:monospace 8\n";
        if (const char* old = std::getenv("HOME"))
            FOld = old;
        setenv("HOME", FPath.c_str(), 1);
        FOldDir = std::filesystem::current_path();
        std::filesystem::current_path(FPath); // i3's config is named relative to it
    }
    ~Home() {
        if (FPath.empty())
            return;
        std::error_code ignored;
        std::filesystem::current_path(FOldDir, ignored);
        if (!FOld.empty())
            setenv("HOME", FOld.c_str(), 1);
        std::filesystem::remove_all(FPath, ignored);
    }

private:
    std::string FPath, FOld;
    std::filesystem::path FOldDir;
};

// The root's child that holds `w`: the manager's frame, or the window itself.
Window TopFrame(const TestServer& server, Window w) {
    for (;;) {
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(server.Peer(), w, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            return w;
        w = parent;
    }
}

// Position in the root's bottom-to-top list of children; -1 if absent.
int StackIndex(const TestServer& server, Window frame) {
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(server.Peer(), server.Root(), &root, &parent, &children, &count))
        return -1;
    int index = -1;
    for (unsigned i = 0; i < count; ++i)
        if (children[i] == frame)
            index = int(i);
    if (children)
        XFree(children);
    return index;
}

// The viewable windows named `name`, wherever a manager has put them.
int CountViewable(const TestServer& server, Window w, const char* name) {
    int count = 0;
    char* found = nullptr;
    if (XFetchName(server.Peer(), w, &found) && found) {
        count += std::string(found) == name && server.Viewable(w);
        XFree(found);
    }
    Window root = None, parent = None, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(server.Peer(), w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i)
            count += CountViewable(server, children[i], name);
        if (children)
            XFree(children);
    }
    return count;
}

raster::Rect PublishedWorkArea(const TestServer& server) {
    auto a = server.Cardinals(server.Root(), server.Intern("_NET_WORKAREA"), XA_CARDINAL);
    return a.size() < 4 ? raster::Rect{}
                        : raster::Rect::FromSize(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
}

void Choose(const TestServer& server, Window main, int entry) {
    Window menu =
        e2e::OpenMenu(server, e2e::At(server, main, e2e::ClientLeft + 8, e2e::ClientTop + 60));
    ASSERT_NE(menu, None) << "no menu opened";
    e2e::Click(server, e2e::MenuEntryPoint(server, menu, entry), 1);
}

void PrintTo(const Desktop& d, std::ostream* out) {
    *out << d.Name;
}

class Desktops : public testing::TestWithParam<Desktop> {};

TEST_P(Desktops, PlacesKeepsAboveAndClosesAsUsersExpect) {
    const Desktop& d = GetParam();
    if (!x11test::HaveProgram(d.Command[0]))
        GTEST_SKIP() << d.Name << " is not installed";
    Home home;
    TestServer server(24, true, {}, {}, d.Command);
    REQUIRE_SERVER(server);
    pid_t dock = x11test::Spawn({E2E_DOCK, "30", "40"});
    ASSERT_TRUE(WaitFor([&] { return CountViewable(server, server.Root(), "e2e dock") == 2; }))
        << "the panels did not show";
    ASSERT_TRUE(WaitFor([&] { return !d.PublishesWorkArea || PublishedWorkArea(server) == Work; }))
        << "the manager did not take the panels' space off the work area";

    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    // "Unten rechts" at the start: 20 px inside the work area's right edge, a caption's height
    // above its bottom.
    const raster::Rect bottomRight = raster::Rect::FromSize(
        Work.Right - 20 - e2e::OuterWidth, Work.Bottom - e2e::CaptionHeight - e2e::OuterHeight,
        e2e::OuterWidth, e2e::OuterHeight);
    EXPECT_TRUE(WaitFor([&] { return server.Geometry(main) == bottomRight; }))
        << "at " << server.Geometry(main).Left << ", " << server.Geometry(main).Top;

    Choose(server, main, 0); // "Oben links": the work area's corner, clear of the panels
    EXPECT_TRUE(WaitFor([&] {
        return server.Geometry(main) ==
               raster::Rect::FromSize(Work.Left, Work.Top, e2e::OuterWidth, e2e::OuterHeight);
    })) << "at "
        << server.Geometry(main).Left << ", " << server.Geometry(main).Top << "; "
        << run.ErrorOutput();
    Choose(server, main, 1); // "Unten rechts" again
    EXPECT_TRUE(WaitFor([&] { return server.Geometry(main) == bottomRight; }))
        << "at " << server.Geometry(main).Left << ", " << server.Geometry(main).Top;

    // A menu opened near the screen's right edge keeps to the screen, though the platform's
    // origin is the work area's corner: where it would leave the monitor it opens leftwards.
    raster::Point inside = e2e::At(server, main, e2e::ClientLeft + 8, e2e::ClientTop + 60);
    Window menu = e2e::OpenMenu(server, inside);
    ASSERT_NE(menu, None);
    const int menuWidth = server.Geometry(menu).Width();
    e2e::Key(server, "Escape");
    ASSERT_TRUE(WaitFor([&] { return !server.Viewable(menu); }));
    // Fits before the right edge in platform coordinates if they started at the screen's corner.
    const int x = 1024 + Work.Left / 2 - menuWidth;
    ASSERT_GT(x, server.Geometry(main).Left) << "the menu is too wide for this check";
    menu = e2e::OpenMenu(server, {x, inside.Y});
    ASSERT_NE(menu, None) << "no menu shown whole (one partly off the screen cannot be read)";
    EXPECT_LE(server.Geometry(menu).Right, 1024) << "the menu leaves the screen";
    e2e::Key(server, "Escape");
    ASSERT_TRUE(WaitFor([&] { return !server.Viewable(menu); }));

    // So does the window's hint, shown near that edge.
    auto before = e2e::PopupWindows(server);
    // Beside the point clicked later: a move to where the pointer already is never syncs.
    server.Run({"xdotool", "mousemove", "--sync", std::to_string(inside.X + 2),
                std::to_string(inside.Y + 2)});
    Window hint = e2e::WaitForNewPopup(server, before);
    ASSERT_NE(hint, None) << "no hint showed";
    EXPECT_LE(server.Geometry(hint).Right, 1024) << "the hint leaves the screen";
    EXPECT_GE(server.Geometry(hint).Right, 1024 - 20) << "the check is not near the edge";

    // Another program's window over ours, activated: the frames' stacking shows ours on top.
    raster::Rect ours = server.Geometry(main);
    Window other = server.CreateForeignWindow(
        raster::Rect::FromSize(ours.Left - 100, ours.Top - 100, 300, 250), "other program");
    ASSERT_TRUE(WaitFor([&] { return server.Viewable(other); }));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = other;
    e.xclient.message_type = server.Intern("_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // as a pager asks
    XSendEvent(server.Peer(), server.Root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(server.Peer(), False);
    auto active = [&] {
        auto w = server.Cardinals(server.Root(), server.Intern("_NET_ACTIVE_WINDOW"), XA_WINDOW);
        return w.empty() ? Window(None) : Window(w[0]);
    };
    ASSERT_TRUE(WaitFor([&] { return active() == other; })) << "the other window was not activated";
    // Give the manager time for what it does after activating (raising among them).
    WaitFor([] { return false; }, 300);
    EXPECT_GT(StackIndex(server, TopFrame(server, main)),
              StackIndex(server, TopFrame(server, other)));

    // Alt+F4 on our window ends the program with exit code 0.
    e2e::Click(server, e2e::At(server, main, e2e::ClientLeft + 8, e2e::ClientTop + 60), 1);
    ASSERT_TRUE(WaitFor([&] { return active() == main || d.Name == std::string("i3"); }));
    e2e::Key(server, "alt+F4");
    EXPECT_EQ(run.WaitForExit(), 0) << run.Outcome();
    kill(dock, SIGTERM);
    x11test::Reap(dock, 5000);
}

INSTANTIATE_TEST_SUITE_P(Tested, Desktops, testing::ValuesIn(Managers),
                         [](const testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
