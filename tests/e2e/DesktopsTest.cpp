// The real program under many window managers, with panels of another program along two edges
// (the top and the left, or the right and the bottom): where "Unten rechts" and "Oben links" put
// the window, that it stays above another program's window activated over it, and that Alt+F4
// ends it.
#include "tests/e2e/DockPanels.h"
#include "tests/e2e/ManagerHome.h"
#include "tests/e2e/Pinger.h"
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

struct Desktop {
    const char* Name;
    std::vector<std::string> Command;
    bool PublishesWorkArea; // _NET_WORKAREA with the panels' space taken off
    bool FillsScreen;       // makes every normal window fill the work area (matchbox)
    bool KeepsModalState;   // keeps a dialog's _NET_WM_STATE_MODAL
    int OwnTop = 0;         // the height of a bar of its own along the top, which stays
    // Whether ours stays above another program's window: not where the manager runs it as a
    // window that fills the screen.
    bool OursAbove() const { return !FillsScreen; }
};

// The managers' own panels are turned off, so that the work area is what our panels leave.
const Desktop Managers[] = {
    {"openbox", {"openbox", "--sm-disable"}, true, false, true},
    {"fluxbox", {"fluxbox"}, true, false, true},
    {"icewm", {"icewm"}, true, false, true},
    {"metacity", {"metacity", "--sm-disable"}, true, false, true},
    {"i3", {"i3", "-c", "i3/config"}, false, false, true},
    {"xfwm4", {"dbus-run-session", "xfwm4"}, true, false, true},
    {"jwm", {"jwm"}, false, false, false},
    {"twm", {"twm"}, false, false, true},
    {"evilwm", {"evilwm"}, false, false, false},
    {"fvwm", {"fvwm"}, false, false, true},
    {"herbstluftwm", {"herbstluftwm"}, false, false, false},
    // awesome's own bar stays: it is the one a user of it has (21 px with the default face).
    {"awesome", {"awesome"}, false, false, true, 21},
    {"matchbox", {"matchbox-window-manager"}, false, true, true},
};

// Panels of another program along two edges of the 1024x768 screen, and the work area they leave.
struct Panels {
    const char* Name;
    int Top, Left, Right, Bottom;
    raster::Rect Work() const { return {Left, Top, 1024 - Right, 768 - Bottom}; }
};

const Panels Layouts[] = {
    {"TopLeft", 30, 40, 0, 0},
    {"RightBottom", 0, 0, 50, 24},
};

void PrintTo(const Desktop& d, std::ostream* out) {
    *out << d.Name;
}

void PrintTo(const Panels& p, std::ostream* out) {
    *out << p.Name;
}

// Our shown pop-ups (menus, hints); the managers' own override-redirect windows do not count.
int OursShown(const TestServer& server) {
    int count = 0;
    for (Window w : e2e::PopupWindows(server)) {
        XClassHint hint{};
        if (XGetClassHint(server.Peer(), w, &hint)) {
            count += hint.res_name && std::string(hint.res_name) == "vantrel";
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    return count;
}

raster::Rect PublishedWorkArea(const TestServer& server) {
    auto a = server.Cardinals(server.Root(), server.Intern("_NET_WORKAREA"), XA_CARDINAL);
    return a.size() < 4 ? raster::Rect{}
                        : raster::Rect::FromSize(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
}

// Chooses a menu entry and waits until the program has handled the choice: where the manager
// refuses the move it asks for, nothing else would show that it has.
void Choose(const TestServer& server, Window main, int entry) {
    ASSERT_TRUE(e2e::Choose(server, main, entry)) << "no menu opened";
    e2e::Pinger program(server, main);
    ASSERT_TRUE(program.Ping()) << "the program does not answer";
}

// The window that has the focus: the manager's active window where it names one, else the
// client holding the input focus.
Window Focused(const TestServer& server) {
    if (const Window active = e2e::ActiveWindow(server); active != None)
        return active;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(server.Peer(), &focus, &revert);
    if (focus != PointerRoot)
        return focus;
    // The keyboard goes where the pointer is (twm's way): to the client under it.
    Window under = server.Root(), child = None, root = None;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned mask = 0;
    while (XQueryPointer(server.Peer(), under, &root, &child, &rx, &ry, &x, &y, &mask) &&
           child != None)
        under = child;
    return under; // our windows have no child windows
}

using Case = std::tuple<Desktop, Panels>;

class Desktops : public testing::TestWithParam<Case> {};

TEST_P(Desktops, PlacesKeepsAboveAndClosesAsUsersExpect) {
    const Desktop& d = std::get<0>(GetParam());
    const Panels& panels = std::get<1>(GetParam());
    raster::Rect Work = panels.Work();
    Work.Top = std::max(Work.Top, d.OwnTop);
    const std::string& program = d.Command[d.Command[0] == "dbus-run-session" ? 1 : 0];
    if (!x11test::HaveProgram(d.Command[0]) || !x11test::HaveProgram(program))
        GTEST_SKIP() << d.Name << " is not installed";
    e2e::ManagerHome home;
    TestServer server(24, true, {}, {}, d.Command);
    REQUIRE_SERVER(server);
    ASSERT_TRUE(home.Started(d.Name)) << d.Name << " did not read its settings";
    e2e::DockPanels dock(panels.Top, panels.Left, panels.Right, panels.Bottom);
    ASSERT_TRUE(dock.Shown(server)) << "the panels did not show";
    ASSERT_TRUE(WaitFor([&] { return !d.PublishesWorkArea || PublishedWorkArea(server) == Work; }))
        << "the manager did not take the panels' space off the work area";

    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    // Where the window is: the outer edge of what shows of it, the manager's frame (with its
    // border) where it puts one around it anyway. A manager that fills the work area with it has
    // the say.
    auto outer = [&] { return server.OuterRect(main); };
    auto sized = [&] {
        const raster::Rect c = server.Geometry(main);
        return c.Width() == e2e::OuterWidth && c.Height() == e2e::OuterHeight;
    };
    auto atTopLeft = [&] {
        if (d.FillsScreen)
            return server.Geometry(main) == Work;
        return sized() && outer().Left == Work.Left && outer().Top == Work.Top;
    };
    // "Unten rechts": 20 px inside the work area's right edge, a caption's height above its
    // bottom.
    auto atBottomRight = [&] {
        if (d.FillsScreen)
            return server.Geometry(main) == Work;
        return sized() && outer().Right == Work.Right - 20 &&
               outer().Bottom == Work.Bottom - e2e::CaptionHeight;
    };
    auto where = [&] {
        const raster::Rect c = server.Geometry(main), f = outer();
        return "at " + std::to_string(c.Left) + ", " + std::to_string(c.Top) + " (outer " +
               std::to_string(f.Left) + ", " + std::to_string(f.Top) + " to " +
               std::to_string(f.Right) + ", " + std::to_string(f.Bottom) + "); " +
               run.ErrorOutput();
    };
    EXPECT_TRUE(WaitFor(atBottomRight)) << where(); // where it goes at the start
    Choose(server, main, 0);                        // "Oben links"
    EXPECT_TRUE(WaitFor(atTopLeft)) << where();
    Choose(server, main, 1); // "Unten rechts" again
    EXPECT_TRUE(WaitFor(atBottomRight)) << where();

    // The info window: a dialog of the main window, wholly in the work area, closed by Escape.
    // Whether the manager keeps its modal state is the manager's say, told in the docs.
    Choose(server, main, 5);
    Window info = None;
    ASSERT_TRUE(server.WaitForWindow("Info", info)) << "no info window appeared";
    EXPECT_TRUE(WaitFor([&] {
        const raster::Rect frame = server.OuterRect(info);
        return server.Viewable(info) && frame.Intersect(Work) == frame;
    })) << "the info window's frame "
        << server.OuterRect(info).Left << ", " << server.OuterRect(info).Top
        << " leaves the work area";
    Window owner = None;
    EXPECT_TRUE(XGetTransientForHint(server.Peer(), info, &owner) && owner == main);
    auto isModal = [&] { return e2e::HasState(server, info, "_NET_WM_STATE_MODAL"); };
    // The manager has shown the dialog: it has taken the state or dropped it, or does so now.
    EXPECT_TRUE(x11test::Settles([&] { return isModal() == d.KeepsModalState; }))
        << (d.KeepsModalState ? "the manager dropped the modal state" : "the modal state stays");
    e2e::Key(server, "Escape");
    EXPECT_TRUE(WaitFor([&] { return !server.Viewable(info); })) << "Escape left it open";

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

    // So does the window's hint, shown near that edge: first none, with the pointer on the
    // caption (where the menu left it, the window's hint may show already).
    const raster::Point caption = e2e::At(server, main, 60, e2e::FrameWidth + 5);
    e2e::MoveTo(server, caption);
    ASSERT_TRUE(WaitFor([&] { return OursShown(server) == 0; })) << "a pop-up stays";
    auto before = e2e::PopupWindows(server);
    // Beside the point clicked later: a move to where the pointer already is never syncs.
    e2e::MoveTo(server, {inside.X + 2, inside.Y + 2});
    Window hint = e2e::WaitForNewPopup(server, before);
    ASSERT_NE(hint, None) << "no hint showed";
    EXPECT_LE(server.Geometry(hint).Right, 1024) << "the hint leaves the screen";
    if (panels.Right == 0 && !d.FillsScreen) {
        EXPECT_GE(server.Geometry(hint).Right, 1024 - 20) << "the check is not near the edge";
    }

    // Another program's window over ours, activated: the frames' stacking shows ours on top.
    // The pointer rests on neither, where a manager whose focus follows it leaves the focus be.
    e2e::MoveTo(server, {Work.Left + 200, Work.Top + 200});
    raster::Rect ours = server.Geometry(main);
    Window other = server.CreateForeignWindow(
        raster::Rect::FromSize(ours.Left - 100, ours.Top - 100, 300, 250), "other program");
    ASSERT_TRUE(WaitFor([&] { return server.Viewable(other); }));
    e2e::Activate(server, other);
    ASSERT_TRUE(WaitFor([&] { return Focused(server) == other; }))
        << "the other window was not activated";
    // Judged once the stacking has settled: the manager may still raise among them after
    // activating, and ours raises itself in answer.
    EXPECT_TRUE(x11test::Settles([&] { return server.StackedAbove(main, other) == d.OursAbove(); }))
        << (d.OursAbove() ? "ours stays below the other window"
                          : "ours stays above the other window");
    if (!d.OursAbove()) // as the manager's task switcher would
        e2e::Activate(server, main);

    // Alt+F4 on our window ends the program with exit code 0.
    e2e::Click(server, e2e::At(server, main, e2e::ClientLeft + 8, e2e::ClientTop + 60), 1);
    ASSERT_TRUE(e2e::WaitForFocus(server, main)) << "our window did not take the focus";
    // The Menu key opens the window's menu: every manager here leaves the key to the window.
    auto shown = e2e::PopupWindows(server);
    e2e::Key(server, "Menu");
    Window keyMenu = None; // a new pop-up as wide as the menu: not the hint
    WaitFor([&] {
        for (Window w : e2e::PopupWindows(server))
            if (!shown.count(w) && server.Viewable(w) && server.Geometry(w).Width() == menuWidth)
                keyMenu = w;
        return keyMenu != None;
    });
    EXPECT_NE(keyMenu, None);
    if (keyMenu != None) {
        e2e::Key(server, "Escape");
        EXPECT_TRUE(WaitFor([&] { return !server.Viewable(keyMenu); }));
    }
    e2e::Key(server, "alt+F4");
    EXPECT_EQ(run.WaitForExit(), 0) << run.Outcome();
}

INSTANTIATE_TEST_SUITE_P(Tested, Desktops,
                         testing::Combine(testing::ValuesIn(Managers), testing::ValuesIn(Layouts)),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).Name) + "_" +
                                    std::get<1>(info.param).Name;
                         });

} // namespace
