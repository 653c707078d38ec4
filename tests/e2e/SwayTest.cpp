// The real program under sway, a Wayland compositor that shows X programs through Xwayland and
// puts their windows where it likes: the program's menus and hints open at the pointer and
// beside the window, wherever sway keeps it.
#include "tests/e2e/DesktopSway.h"
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <cstdlib>

using e2e::SwaySession;
using e2e::VantrelRun;
using x11test::WaitFor;

namespace {

// Xwayland puts no frames around the windows: every one is a child of the root.
raster::Rect Geometry(Display* dpy, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, w, &a))
        return {};
    return raster::Rect::FromSize(a.x, a.y, a.width, a.height);
}

bool Viewable(Display* dpy, Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

Window FindWindow(Display* dpy, const std::string& name) {
    Window root = None, parent = None, *children = nullptr, found = None;
    unsigned count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        char* title = nullptr;
        if (XFetchName(dpy, children[i], &title) && title && name == title)
            found = children[i];
        if (title)
            XFree(title);
    }
    if (children)
        XFree(children);
    return found;
}

// Viewable override-redirect windows of a useful size: the program's menus and hints.
std::set<Window> Popups(Display* dpy) {
    std::set<Window> out;
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return out;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy, children[i], &a) && a.override_redirect &&
            a.map_state == IsViewable && a.width > 1 && a.height > 1)
            out.insert(children[i]);
    }
    if (children)
        XFree(children);
    return out;
}

Window WaitForNewPopup(Display* dpy, const std::set<Window>& before) {
    Window found = None;
    WaitFor([&] {
        for (Window w : Popups(dpy))
            if (!before.count(w))
                found = w;
        return found != None;
    });
    return found;
}

// The client area's background shows the window colour once the program has painted.
bool Painted(Display* dpy, Window w) {
    XImage* image =
        XGetImage(dpy, w, e2e::ClientLeft + 2, e2e::ClientTop + 50, 10, 10, AllPlanes, ZPixmap);
    if (!image)
        return false;
    int face = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            face += (XGetPixel(image, x, y) & 0xFFFFFF) == e2e::ButtonFace;
    XDestroyImage(image);
    return face == 100;
}

// The place the program last asked for, in the manager's size hints.
raster::Point HintedPlace(Display* dpy, Window w) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(dpy, w, &hints, &supplied))
        return {-1, -1};
    return {hints.x, hints.y};
}

void Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    x11test::Reap(x11test::Spawn(command));
}

void Click(raster::Point at, int button) {
    Xdotool({"mousemove", "--sync", std::to_string(at.X), std::to_string(at.Y), "click",
             std::to_string(button)});
}

Window OpenMenu(Display* dpy, raster::Point at) {
    auto before = Popups(dpy);
    Click(at, 3);
    return WaitForNewPopup(dpy, before);
}

void CloseMenu(Display* dpy, Window menu) {
    Xdotool({"key", "Escape"});
    WaitFor([&] { return !Viewable(dpy, menu); });
}

// sway centres the window and keeps it there, "Unten rechts" or not, and tells the program
// nothing of the move it refused.
TEST(Sway, MenusAndHintsOpenWhereTheWindowIs) {
    if (const std::string missing = SwaySession::Missing(); !missing.empty())
        GTEST_SKIP() << missing;
    SwaySession sway;
    ASSERT_TRUE(sway.Ready()) << "sway and Xwayland did not start: " << sway.Log();
    Display* dpy = sway.Peer();
    VantrelRun run(VantrelRun::Display::Named, sway.DisplayName());
    Window main = None;
    ASSERT_TRUE(WaitFor([&] {
        if (main == None)
            main = FindWindow(dpy, e2e::MainCaption);
        return main != None && Viewable(dpy, main) && Painted(dpy, main);
    })) << run.Outcome();
    // sway centres the window on the output a moment after Xwayland shows it where the program
    // asked; only then is it where sway keeps it.
    const raster::Point centre{(1024 - e2e::OuterWidth) / 2, (768 - e2e::OuterHeight) / 2};
    ASSERT_TRUE(WaitFor([&] {
        const raster::Rect r = Geometry(dpy, main);
        return raster::Point{r.Left, r.Top} == centre;
    })) << "sway left the window at "
        << Geometry(dpy, main).Left << ", " << Geometry(dpy, main).Top;
    const raster::Rect placed = Geometry(dpy, main);
    ASSERT_NE(HintedPlace(dpy, main), centre) << "the program asked for the centre itself";

    auto at = [&](int x, int y) { return raster::Point{placed.Left + x, placed.Top + y}; };
    raster::Point click = at(e2e::ClientLeft + 8, e2e::ClientTop + 60);
    Window menu = OpenMenu(dpy, click);
    EXPECT_TRUE(e2e::OpensAt(Geometry(dpy, menu), click));
    ASSERT_NE(menu, None) << run.Outcome();
    // "Oben links", then "Unten rechts": the program asks for two places sway refuses.
    for (int entry : {0, 1}) {
        const raster::Point before = HintedPlace(dpy, main);
        if (entry == 1) {
            menu = OpenMenu(dpy, click);
            ASSERT_NE(menu, None);
        }
        Click(e2e::MenuEntryPoint(Geometry(dpy, menu), entry), 1);
        EXPECT_TRUE(WaitFor([&] { return HintedPlace(dpy, main) != before; }))
            << "the program asked for no other place";
    }
    EXPECT_EQ(Geometry(dpy, main), placed) << "sway let the window move after all";

    click = at(e2e::ClientLeft + 100, e2e::ClientTop + 30);
    menu = OpenMenu(dpy, click);
    EXPECT_TRUE(e2e::OpensAt(Geometry(dpy, menu), click));
    ASSERT_NE(menu, None);
    CloseMenu(dpy, menu);

    // The hint shows beside the resting pointer.
    auto before = Popups(dpy);
    const raster::Point rest = at(e2e::ClientLeft + 30, e2e::ClientTop + 40);
    Xdotool({"mousemove", "--sync", std::to_string(rest.X), std::to_string(rest.Y)});
    Window hint = WaitForNewPopup(dpy, before);
    ASSERT_NE(hint, None) << "no hint showed";
    const raster::Rect h = Geometry(dpy, hint);
    EXPECT_TRUE(std::abs(h.Left - rest.X) <= 40 && std::abs(h.Top - rest.Y) <= 40)
        << "pointer at " << rest.X << ", " << rest.Y << ", the hint at " << h.Left << ", " << h.Top;

    menu = OpenMenu(dpy, click);
    ASSERT_NE(menu, None);
    Click(e2e::MenuEntryPoint(Geometry(dpy, menu), 6), 1); // "Ende"
    EXPECT_EQ(run.WaitForExit(), 0) << run.Outcome();
}

} // namespace
