// The real program's commands, driven as a user would: the pop-up menu by the right mouse button,
// its placement entries, and the ways to end the program.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

using e2e::At;
using e2e::OpenMenu;
using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

enum Entry { ObenLinks = 0, UntenRechts = 1, Ende = 6 };

void Pick(const TestServer& server, Window menu, Entry entry) {
    e2e::Click(server, e2e::MenuEntryPoint(server, menu, entry), 1);
}

// Gives our window the keyboard: a left click on its background, which starts no command.
void Activate(const TestServer& server, Window main) {
    e2e::Click(server, At(server, main, e2e::ClientLeft + 6, e2e::ClientTop + 55), 1);
}

// The menu opens wherever the right button goes down on the window, a corner at the pointer
// (above or left of it when there is no room below or right), and Escape closes it without ending
// the program.
TEST(Commands, RightClickOpensTheMenuAtThePointerAndEscapeClosesIt) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();

    struct Spot {
        const char* Name;
        int X, Y; // outer coordinates
    };
    const Spot spots[] = {
        {"caption bar", 60, 12},
        {"window background", e2e::ClientLeft + 8, e2e::ClientTop + 60},
        {"free-memory panel", e2e::ClientLeft + 40, e2e::ClientTop + 14},
        {"gauge", e2e::ClientLeft + 120, e2e::ClientTop + 62},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.Name);
        raster::Point where = At(server, main, s.X, s.Y);
        Window menu = OpenMenu(server, where);
        ASSERT_NE(menu, None) << "no white pop-up menu appeared";
        raster::Rect r = server.Geometry(menu);
        EXPECT_TRUE(r.Left == where.X || r.Right == where.X) << r.Left << ".." << r.Right;
        EXPECT_TRUE(r.Top == where.Y || r.Bottom == where.Y) << r.Top << ".." << r.Bottom;

        e2e::Key(server, "Escape");
        EXPECT_TRUE(WaitFor([&] { return !server.Viewable(menu); })) << "Escape left it open";
        EXPECT_FALSE(run.Ended()) << run.Outcome();
    }
}

// Escape in the main window only resets the memory change: the program goes on and still
// answers the mouse.
TEST(Commands, EscapeInTheMainWindowDoesNotEndTheProgram) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    Activate(server, main);
    ASSERT_TRUE(e2e::WaitForFocus(server, main)) << "our window did not get the keyboard";

    e2e::Key(server, "Escape");
    // The menu opening afterwards shows the Escape has been handled by a program still running.
    Window menu = OpenMenu(server, At(server, main, 60, 12));
    ASSERT_NE(menu, None);
    e2e::Key(server, "Escape");
    EXPECT_TRUE(WaitFor([&] { return !server.Viewable(menu); }));
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

// Shift+F10 and the Menu key open the menu at the window's top-left corner.
TEST(Commands, MenuKeysOpenTheMenuAtTheWindowsCorner) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    Activate(server, main);
    for (const char* keys : {"shift+F10", "Menu"}) {
        SCOPED_TRACE(keys);
        auto before = e2e::PopupWindows(server);
        e2e::Key(server, keys);
        Window menu = e2e::WaitForNewPopup(server, before);
        ASSERT_NE(menu, None) << "no pop-up menu appeared";
        ASSERT_TRUE(e2e::ShowsWhiteMenu(server, menu));
        raster::Rect corner = server.Geometry(main);
        raster::Rect r = server.Geometry(menu);
        EXPECT_EQ(r.Left, corner.Left);
        EXPECT_EQ(r.Top, corner.Top);
        e2e::Key(server, "Escape");
        EXPECT_TRUE(WaitFor([&] { return !server.Viewable(menu); })) << "Escape left it open";
    }
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

// "Oben links" puts the outer corner at the screen's corner, "Unten rechts" puts it back.
TEST(Commands, PlacementEntriesMoveTheWindow) {
    TestServer server(24, true);
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();
    const raster::Rect home = server.Geometry(main);
    ASSERT_NE(home.Left, 0);

    struct Move {
        Entry Pick;
        raster::Rect Expected;
    };
    const Move moves[] = {
        {ObenLinks, raster::Rect::FromSize(0, 0, e2e::OuterWidth, e2e::OuterHeight)},
        {UntenRechts, home},
        {ObenLinks, raster::Rect::FromSize(0, 0, e2e::OuterWidth, e2e::OuterHeight)},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.Pick == ObenLinks ? "Oben links" : "Unten rechts");
        Window menu = OpenMenu(server, At(server, main, 60, 12));
        ASSERT_NE(menu, None);
        Pick(server, menu, m.Pick);
        EXPECT_TRUE(WaitFor([&] { return server.Geometry(main) == m.Expected; }))
            << "at " << server.Geometry(main).Left << ", " << server.Geometry(main).Top;
        EXPECT_TRUE(WaitFor([&] { return !server.Viewable(menu); }));
        // The moved window is painted where it now is.
        EXPECT_NE(e2e::WaitForMainWindow(server), None);
    }
    EXPECT_FALSE(run.Ended()) << run.Outcome();
}

// Each way of closing the main window ends the program with code 0, says nothing and saves
// nothing; Alt+F4 both as our own frame handles it and as a manager passes it on as a close.
TEST(Commands, ClosingTheMainWindowEndsTheProgramWithCodeZero) {
    struct Case {
        const char* Name;
        bool Manager;
        bool FromMenu;
    };
    const Case cases[] = {
        {"Alt+F4 without a window manager", false, false},
        {"Alt+F4 under a window manager", true, false},
        {"Ende from the menu", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestServer server(24, c.Manager);
        REQUIRE_SERVER(server);
        VantrelRun run;
        Window main = e2e::WaitForMainWindow(server);
        ASSERT_NE(main, None) << run.ErrorOutput();
        if (c.FromMenu) {
            Window menu = OpenMenu(server, At(server, main, 60, 12));
            ASSERT_NE(menu, None);
            Pick(server, menu, Ende);
        } else {
            Activate(server, main);
            ASSERT_TRUE(e2e::WaitForFocus(server, main));
            e2e::Key(server, "alt+F4");
        }
        EXPECT_EQ(run.WaitForExit(), 0) << run.ErrorOutput();
        EXPECT_EQ(run.ErrorOutput(), "");
        EXPECT_TRUE(run.Files().empty()) << *run.Files().begin();
    }
}

} // namespace
