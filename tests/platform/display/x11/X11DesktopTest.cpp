// The backend's desktop: the work area that docks leave, the platform's coordinates based at its
// corner, windows kept inside when the display changes, the manager's hints kept true, and
// stacking with a manager that drops the topmost state or without any manager.
#include "tests/platform/display/x11/X11Monitors.h"
#include "tests/support/X11Fixture.h"

#include <algorithm>

using display::InputEvent;
using display::SurfaceKind;
using x11test::DeleteMonitor;
using x11test::SetMonitor;
using x11test::TestServer;
using x11test::WaitFor;
using x11test::X11Fixture;

namespace {

// Lets the backend read what has come until `done` holds; the events it gave meanwhile.
std::vector<InputEvent> Pump(display::Backend& backend, const std::function<bool()>& done,
                             int limitMs = 5000) {
    std::vector<InputEvent> all;
    WaitFor(
        [&] {
            for (auto& e : backend.Wait(backend.Now() + 10))
                all.push_back(std::move(e));
            return done();
        },
        limitMs);
    return all;
}

raster::Point LastMove(const std::vector<InputEvent>& events, display::SurfaceId id) {
    raster::Point at{-1, -1};
    for (const InputEvent& e : events)
        if (e.EventType == InputEvent::Type::Moved && e.Surface == id)
            at = e.Screen;
    return at;
}

std::optional<raster::Point> HintedPlace(const TestServer& server, Window w) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(server.Peer(), w, &hints, &supplied) ||
        !(hints.flags & (USPosition | PPosition)))
        return std::nullopt;
    return raster::Point{hints.x, hints.y};
}

// Docks on the top and the left edge: the work area starts at their inner corner, and that is
// the platform's (0, 0); windows, hints and the pointer are placed and told from there.
TEST(X11Desktop, TheWorkAreaCornerIsThePlatformsOrigin) {
    X11Fixture f({.Connect = false});
    X11_REQUIRE_SERVER(f);
    TestServer& server = f.Server;
    server.CreateDock(raster::Rect::FromSize(0, 0, 1024, 30),
                      {0, 0, 30, 0, 0, 0, 0, 0, 0, 1023, 0, 0});
    server.CreateDock(raster::Rect::FromSize(0, 30, 40, 738),
                      {40, 0, 0, 0, 30, 767, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(f.Connect()) << f.Error;
    auto& backend = f.Backend;
    EXPECT_EQ(backend->WorkArea(), raster::Rect::FromSize(0, 0, 984, 738));
    EXPECT_EQ(backend->ScreenRect(), raster::Rect::FromSize(-40, -30, 1024, 768));

    auto id = backend->CreateSurface(
        {SurfaceKind::Topmost, raster::Rect::FromSize(0, 0, 100, 80), 0, "placed", "Vantrel"});
    backend->MoveSurface(id, raster::Rect::FromSize(10, 20, 100, 80));
    Window ours = None;
    ASSERT_TRUE(server.WaitForWindow("placed", ours));
    // The manager's hints tell the place before the window is mapped, once the backend has
    // waited (moves go out then). The server takes the backend's requests and ours in no fixed
    // order: look until they have arrived.
    Pump(*backend, [&] { return HintedPlace(server, ours) == raster::Point{50, 50}; });
    EXPECT_EQ(HintedPlace(server, ours), (raster::Point{50, 50}))
        << "hinted " << HintedPlace(server, ours).value_or(raster::Point{-1, -1}).X;
    EXPECT_FALSE(server.Viewable(ours));
    backend->ShowSurface(id);
    Pump(*backend, [&] { return server.Viewable(ours); });
    EXPECT_EQ(server.Geometry(ours), raster::Rect::FromSize(50, 50, 100, 80));
    backend->MoveSurface(id, raster::Rect::FromSize(300, 200, 100, 80));
    Pump(*backend, [&] { return server.Geometry(ours).Left == 340; });
    EXPECT_EQ(server.Geometry(ours).Left, 340);
    EXPECT_TRUE(WaitFor([&] { return HintedPlace(server, ours) == raster::Point{340, 230}; }));

    XWarpPointer(server.Peer(), None, server.Root(), 0, 0, 0, 0, 100, 100);
    XSync(server.Peer(), False);
    EXPECT_EQ(backend->PointerPosition(), (raster::Point{60, 70}));
}

// A dock that comes after the connection is made but before the work area is first asked for
// is in it: the tree fetched at the start is not relied on once the root tells of a change.
TEST(X11Desktop, ADockMappedBeforeTheFirstLookIsSeen) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    TestServer& server = f.Server;
    auto& backend = f.Backend;
    server.CreateDock(raster::Rect::FromSize(0, 0, 1024, 30),
                      {0, 0, 30, 0, 0, 0, 0, 0, 0, 1023, 0, 0});
    for (int i = 0; i < 3; ++i)
        backend->Wait(backend->Now() + 10);
    EXPECT_EQ(backend->WorkArea(), raster::Rect::FromSize(0, 0, 1024, 738));
}

// A window of another program for the docks below: override-redirect or not, of the dock type
// or not, with `strut` (none when empty); mapped when `mapped`.
Window PanelWindow(const TestServer& server, raster::Rect r, bool overrideRedirect, bool dockType,
                   const std::vector<long>& strut, bool mapped = true) {
    XSetWindowAttributes attrs{};
    attrs.override_redirect = overrideRedirect;
    attrs.background_pixel = 0x404040;
    Window w = XCreateWindow(server.Peer(), server.Root(), r.Left, r.Top, unsigned(r.Width()),
                             unsigned(r.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &attrs);
    if (dockType) {
        Atom type = server.Intern("_NET_WM_WINDOW_TYPE_DOCK");
        XChangeProperty(server.Peer(), w, server.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&type), 1);
    }
    if (!strut.empty())
        server.SetStrut(w, strut);
    if (mapped)
        XMapWindow(server.Peer(), w);
    XSync(server.Peer(), False);
    return w;
}

// The work area on the screen, from the backend's (based at its own corner).
raster::Rect OnScreen(display::Backend& backend) {
    const raster::Rect screen = backend.ScreenRect();
    return backend.WorkArea().Offset(-screen.Left, -screen.Top);
}

// A change of the desktop, and the work area on the screen after it.
struct WorkStep {
    const char* What;
    std::function<void()> Change;
    raster::Rect Work;
};

// Makes each change in turn; the backend's work area follows every one.
void ExpectWorkAreas(display::Backend& backend, const std::vector<WorkStep>& steps) {
    for (const WorkStep& step : steps) {
        SCOPED_TRACE(step.What);
        step.Change();
        Pump(backend, [&] { return OnScreen(backend) == step.Work; });
        const raster::Rect work = OnScreen(backend);
        EXPECT_EQ(work, step.Work)
            << work.Left << ", " << work.Top << " - " << work.Right << ", " << work.Bottom;
    }
}

// Panels that come after the program, each as some desktop has it, and go again: the work area
// follows every one, told by the events of the root and of the docks, with no look of our own
// in between. The steps that need the backend to have looked before the panel shows change the
// top bar as well, and wait until that is seen.
TEST(X11Desktop, PanelsThatComeLaterAreSeen) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    TestServer& server = f.Server;
    auto& backend = f.Backend;
    auto top = [](long thickness) {
        return std::vector<long>{0, 0, thickness, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    };
    const std::vector<long> left = {40, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0};
    const std::vector<long> bottom = {0, 0, 0, 22, 0, 0, 0, 0, 0, 0, 0, 1023};
    Window bar = None, bare = None, frame = None;
    const std::vector<WorkStep> steps = {
        {"an override-redirect bar with a strut and no spans, as awesome's",
         [&] {
             bar = PanelWindow(server, raster::Rect{0, 0, 1024, 21}, true, false, top(21));
         },
         raster::Rect{0, 21, 1024, 768}},
        {"a dock without a strut shows (and the bar grows, so that it is seen)",
         [&] {
             bare = PanelWindow(server, raster::Rect{0, 0, 40, 768}, false, true, {});
             server.SetStrut(bar, top(25));
         },
         raster::Rect{0, 25, 1024, 768}},
        {"the dock sets its strut", [&] { server.SetStrut(bare, left); },
         raster::Rect{40, 25, 1024, 768}},
        {"a manager frames a dock, shown inside its unmapped override-redirect frame",
         [&] {
             frame = PanelWindow(server, raster::Rect{0, 746, 1024, 768}, true, false, {}, false);
             Window dock =
                 PanelWindow(server, raster::Rect{0, 0, 1024, 22}, false, true, bottom, false);
             XReparentWindow(server.Peer(), dock, frame, 0, 0);
             XMapWindow(server.Peer(), dock);
             XSync(server.Peer(), False);
             server.SetStrut(bar, top(21));
         },
         raster::Rect{40, 21, 1024, 768}},
        {"the manager shows the frame",
         [&] {
             XMapWindow(server.Peer(), frame);
             XSync(server.Peer(), False);
         },
         raster::Rect{40, 21, 1024, 746}},
        {"the frame goes",
         [&] {
             XDestroyWindow(server.Peer(), frame);
             XSync(server.Peer(), False);
         },
         raster::Rect{40, 21, 1024, 768}},
        {"the bar goes",
         [&] {
             XUnmapWindow(server.Peer(), bar);
             XSync(server.Peer(), False);
         },
         raster::Rect{40, 0, 1024, 768}},
    };
    ASSERT_EQ(OnScreen(*backend), raster::Rect::FromSize(0, 0, 1024, 768));
    ExpectWorkAreas(*backend, steps);
}

// The monitors change and docks come: a window no longer inside the work area comes back in at
// its corner (bottom right stays bottom right), one that fits stays where it is on the screen,
// and the program is told every new place in its coordinates.
TEST(X11Desktop, DisplayChangesKeepWindowsInsideAtTheirCorner) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    TestServer& server = f.Server;
    auto& backend = f.Backend;
    const int w = 169, h = 132;
    auto id = backend->CreateSurface({SurfaceKind::Topmost,
                                      raster::Rect::FromSize(1024 - 20 - w, 768 - 20 - h, w, h), 0,
                                      "kept", "Vantrel"});
    backend->ShowSurface(id);
    Window ours = None;
    ASSERT_TRUE(server.WaitForWindow("kept", ours));
    Pump(*backend, [&] { return server.Viewable(ours); });

    struct Step {
        const char* What;
        std::function<void()> Change;
        raster::Rect Work;                 // the backend's, in the platform's coordinates
        raster::Rect OnScreen;             // where the window is
        std::optional<raster::Point> Told; // the Moved event, if any
    };
    Window dock = None;
    const Step steps[] = {
        {"the primary monitor shrinks",
         [&] {
             SetMonitor(server, "TEST-PRIMARY", raster::Rect{0, 0, 800, 600}, true);
         },
         raster::Rect{0, 0, 800, 600}, raster::Rect::FromSize(800 - 20 - w, 600 - 20 - h, w, h),
         raster::Point{800 - 20 - w, 600 - 20 - h}},
        {"a second monitor is added",
         [&] {
             SetMonitor(server, "TEST-SECOND", raster::Rect{800, 0, 1024, 768}, false);
         },
         raster::Rect{0, 0, 800, 600}, raster::Rect::FromSize(800 - 20 - w, 600 - 20 - h, w, h),
         std::nullopt},
        {"the second monitor is removed", [&] { DeleteMonitor(server, "TEST-SECOND"); },
         raster::Rect{0, 0, 800, 600}, raster::Rect::FromSize(800 - 20 - w, 600 - 20 - h, w, h),
         std::nullopt},
        {"a dock on top: the origin moves, the window fits and stays",
         [&] {
             dock = server.CreateDock(raster::Rect::FromSize(0, 0, 1024, 30),
                                      {0, 0, 30, 0, 0, 0, 0, 0, 0, 1023, 0, 0});
         },
         raster::Rect{0, 0, 800, 570}, raster::Rect::FromSize(800 - 20 - w, 600 - 20 - h, w, h),
         raster::Point{800 - 20 - w, 600 - 20 - h - 30}},
        {"the primary monitor goes: the whole screen",
         [&] { DeleteMonitor(server, "TEST-PRIMARY"); }, raster::Rect{0, 0, 1024, 738},
         raster::Rect::FromSize(800 - 20 - w, 600 - 20 - h, w, h), std::nullopt},
        {"the dock goes",
         [&] {
             XDestroyWindow(server.Peer(), dock);
             XSync(server.Peer(), False);
         },
         raster::Rect{0, 0, 1024, 768}, raster::Rect::FromSize(800 - 20 - w, 600 - 20 - h, w, h),
         raster::Point{800 - 20 - w, 600 - 20 - h}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Change();
        auto events = Pump(*backend, [&] { return backend->WorkArea() == step.Work; });
        // Whatever else is still to come.
        for (int i = 0; i < 5; ++i)
            for (auto& e : backend->Wait(backend->Now() + 20))
                events.push_back(std::move(e));
        EXPECT_EQ(backend->WorkArea(), step.Work);
        EXPECT_TRUE(WaitFor([&] { return server.Geometry(ours) == step.OnScreen; }));
        raster::Point told = LastMove(events, id);
        if (step.Told)
            EXPECT_EQ(told, *step.Told);
        else
            EXPECT_EQ(told, (raster::Point{-1, -1}))
                << "told of a move at " << told.X << ", " << told.Y;
    }
}

// The check window of a pretend manager, with what it says it supports; it manages nothing.
Window PretendManager(const TestServer& server, const std::vector<const char*>& supported) {
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    Window check = XCreateWindow(server.Peer(), server.Root(), -10, -10, 1, 1, 0, CopyFromParent,
                                 InputOnly, CopyFromParent, CWOverrideRedirect, &attrs);
    Atom property = server.Intern("_NET_SUPPORTING_WM_CHECK");
    for (Window w : {check, server.Root()})
        XChangeProperty(server.Peer(), w, property, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&check), 1);
    std::vector<Atom> atoms;
    for (const char* name : supported)
        atoms.push_back(server.Intern(name));
    XChangeProperty(server.Peer(), server.Root(), server.Intern("_NET_SUPPORTED"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                    int(atoms.size()));
    XSync(server.Peer(), False);
    return check;
}

// The manager's _NET_WORKAREA counts while a manager announces it (or no manager runs); one left
// behind by a manager that has gone, or that the running one does not announce, would keep the
// window off a panel that is no longer there.
TEST(X11Desktop, AWorkAreaLeftBehindIsNotTaken) {
    X11Fixture f({.Connect = false});
    X11_REQUIRE_SERVER(f);
    TestServer& server = f.Server;
    const long published[4] = {0, 0, 1024, 743}; // as jwm's, with its tray
    XChangeProperty(server.Peer(), server.Root(), server.Intern("_NET_WORKAREA"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(published), 4);
    XSync(server.Peer(), False);
    ASSERT_TRUE(f.Connect()) << f.Error;
    auto& backend = f.Backend;
    Window check = None;
    const std::vector<WorkStep> steps = {
        {"a manager that does not announce it", [&] { PretendManager(server, {"_NET_WM_STATE"}); },
         raster::Rect{0, 0, 1024, 768}},
        {"a manager that announces it",
         [&] {
             check = PretendManager(server, {"_NET_WM_STATE", "_NET_WORKAREA"});
         },
         raster::Rect{0, 0, 1024, 743}},
        {"that manager has gone",
         [&] {
             XDestroyWindow(server.Peer(), check);
             XSync(server.Peer(), False);
         },
         raster::Rect{0, 0, 1024, 768}},
    };
    ExpectWorkAreas(*backend, steps);
}

// A manager that strips the topmost state every time: it is asked a few times after each map,
// then believed; one that does not know the state is not asked at all.
TEST(X11Desktop, AManagerThatDropsTopmostIsAskedAFewTimesOnly) {
    struct Case {
        const char* What;
        std::vector<const char*> Supported;
        int PerMap; // requests after each map
    };
    const Case cases[] = {
        {"knows the state", {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE"}, 3},
        {"does not know it", {"_NET_WM_STATE"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        X11Fixture f({.Connect = false});
        X11_REQUIRE_SERVER(f);
        TestServer& server = f.Server;
        Display* peer = server.Peer();
        PretendManager(server, c.Supported);
        XSelectInput(peer, server.Root(), SubstructureNotifyMask);
        ASSERT_TRUE(f.Connect()) << f.Error;
        auto& backend = f.Backend;
        auto id = backend->CreateSurface(
            {SurfaceKind::Topmost, raster::Rect::FromSize(10, 10, 80, 60), 0, "top", "Vantrel"});
        Window ours = None;
        ASSERT_TRUE(server.WaitForWindow("top", ours));
        XSelectInput(peer, ours, PropertyChangeMask);
        XSync(peer, False);
        const Atom state = server.Intern("_NET_WM_STATE");
        const Atom above = server.Intern("_NET_WM_STATE_ABOVE");
        int requests = 0;
        // The manager's side: every request counted, every ABOVE in the state taken out.
        auto serve = [&](int ms) {
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            while (std::chrono::steady_clock::now() < until) {
                backend->Wait(backend->Now() + 2);
                while (XPending(peer) > 0) {
                    XEvent e;
                    XNextEvent(peer, &e);
                    bool strip = false;
                    if (e.type == ClientMessage && e.xclient.message_type == state &&
                        Atom(e.xclient.data.l[1]) == above) {
                        ++requests;
                        strip = true;
                    }
                    if (e.type == PropertyNotify && e.xproperty.atom == state &&
                        e.xproperty.state == PropertyNewValue) {
                        auto now = server.Cardinals(ours, state, XA_ATOM);
                        strip = std::find(now.begin(), now.end(), above) != now.end();
                    }
                    if (strip) {
                        XChangeProperty(peer, ours, state, XA_ATOM, 32, PropModeReplace, nullptr,
                                        0);
                        XSync(peer, False);
                    }
                }
            }
        };
        backend->ShowSurface(id);
        serve(600);
        EXPECT_EQ(requests, c.PerMap) << "after the first map";
        // A new map is something changed: asked again, as few times.
        backend->HideSurface(id);
        serve(100);
        backend->ShowSurface(id);
        serve(600);
        EXPECT_EQ(requests, 2 * c.PerMap) << "after the second map";
    }
}

// Without a manager (none, one whose check window is stale, one that goes away) a topmost
// window raises itself over another program's window mapped over it; a normal one does not,
// nor does a topmost one over another program's topmost window (no contest of raising).
TEST(X11Desktop, TopmostRaisesItselfWithoutAManager) {
    enum class Manager { Absent, Stale, Leaves };
    struct Case {
        const char* What;
        Manager Before;
        bool OthersTopmost;
        std::vector<std::string> Expected; // bottom to top
    };
    const Case cases[] = {
        {"no manager", Manager::Absent, false, {"normal", "other", "top"}},
        {"a stale check window", Manager::Stale, false, {"normal", "other", "top"}},
        {"the manager leaves", Manager::Leaves, false, {"normal", "other", "top"}},
        {"another topmost program", Manager::Absent, true, {"normal", "top", "other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        X11Fixture f({.Connect = false});
        X11_REQUIRE_SERVER(f);
        TestServer& server = f.Server;
        Window check = None;
        if (c.Before != Manager::Absent)
            check = PretendManager(server, {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE"});
        if (c.Before == Manager::Stale) {
            XDestroyWindow(server.Peer(), check);
            XSync(server.Peer(), False);
        }
        ASSERT_TRUE(f.Connect()) << f.Error;
        auto& backend = f.Backend;
        const raster::Rect place = raster::Rect::FromSize(100, 100, 200, 150);
        auto normal = backend->CreateSurface({SurfaceKind::Normal, place, 0, "normal", "Vantrel"});
        auto top = backend->CreateSurface({SurfaceKind::Topmost, place, 0, "top", "Vantrel"});
        backend->ShowSurface(normal);
        backend->ShowSurface(top);
        Pump(*backend, [&] { return server.StackingNames().size() == 2; });

        Window other =
            XCreateSimpleWindow(server.Peer(), server.Root(), 50, 50, 300, 250, 0, 0, 0x123456);
        XStoreName(server.Peer(), other, "other");
        if (c.OthersTopmost) {
            Atom above = server.Intern("_NET_WM_STATE_ABOVE");
            XChangeProperty(server.Peer(), other, server.Intern("_NET_WM_STATE"), XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(&above), 1);
        }
        XMapRaised(server.Peer(), other);
        XSync(server.Peer(), False);
        using Names = std::vector<std::string>;
        if (c.Before == Manager::Leaves) {
            // While it runs, stacking is its business.
            Pump(
                *backend, [] { return false; }, 300);
            EXPECT_EQ(server.StackingNames(), (Names{"normal", "top", "other"}));
            XDestroyWindow(server.Peer(), check);
            XSync(server.Peer(), False);
        }
        Pump(*backend, [&] { return server.StackingNames() == c.Expected; });
        EXPECT_EQ(server.StackingNames(), c.Expected);
    }
}

// Xephyr inside the test's Xvfb: a server whose screen `xrandr -s` can resize. Stopped with
// the test.
class NestedServer {
public:
    explicit NestedServer(const std::string& size) {
        if (!x11test::HaveProgram("Xephyr") || !x11test::HaveProgram("xrandr"))
            return;
        FName = x11test::StartServer(
            {"Xephyr"}, {"-screen", size, "-resizeable", "-nolisten", "tcp", "-noreset"}, FPid);
        if (FName.empty())
            return;
        FPeer = XOpenDisplay(FName.c_str());
    }
    ~NestedServer() {
        if (FPeer)
            XCloseDisplay(FPeer);
        if (FPid > 0) {
            kill(FPid, SIGTERM);
            x11test::Reap(FPid, 5000);
        }
    }
    NestedServer(const NestedServer&) = delete;
    NestedServer& operator=(const NestedServer&) = delete;

    Display* Peer() const { return FPeer; }
    const std::string& Name() const { return FName; }
    int Run(const std::vector<std::string>& args) const {
        std::vector<std::string> withDisplay = {"env", "DISPLAY=" + FName};
        withDisplay.insert(withDisplay.end(), args.begin(), args.end());
        return x11test::Reap(x11test::Spawn(withDisplay));
    }
    raster::Rect Geometry(Window w) const {
        Window root = None, child = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(FPeer, w, &root, &x, &y, &width, &height, &border, &depth);
        XTranslateCoordinates(FPeer, w, root, 0, 0, &x, &y, &child);
        return raster::Rect::FromSize(x, y, int(width), int(height));
    }

private:
    pid_t FPid = -1;
    std::string FName;
    Display* FPeer = nullptr;
};

// The screen itself changes size (`xrandr -s`): the window at the bottom right comes back in at
// the bottom right; growing again, it fits and stays.
TEST(X11Desktop, AScreenResizedKeepsTheWindowAtItsCorner) {
    X11Fixture f({.Tools = {"Xephyr"}, .Connect = false});
    X11_REQUIRE_SERVER(f);
    NestedServer nested("1280x800");
    ASSERT_NE(nested.Peer(), nullptr) << "Xephyr did not start";
    setenv("DISPLAY", nested.Name().c_str(), 1);
    ASSERT_TRUE(f.Connect()) << f.Error;
    auto& backend = f.Backend;
    const int w = 169, h = 132;
    auto id = backend->CreateSurface({SurfaceKind::Topmost,
                                      raster::Rect::FromSize(1280 - 20 - w, 800 - 20 - h, w, h), 0,
                                      "resized", "Vantrel"});
    backend->ShowSurface(id);
    backend->PointerPosition(); // a round trip: the window is there
    Window ours = None, root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    XQueryTree(nested.Peer(), DefaultRootWindow(nested.Peer()), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        if (XFetchName(nested.Peer(), children[i], &name) && name) {
            if (std::string(name) == "resized")
                ours = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    ASSERT_NE(ours, None) << "our window is not on the nested screen";

    const raster::Rect corner = raster::Rect::FromSize(1024 - 20 - w, 768 - 20 - h, w, h);
    struct Step {
        const char* Size;
        int Width;
        std::optional<raster::Point> Told; // the Moved event, if any
    };
    const Step steps[] = {
        {"1024x768", 1024, raster::Point{corner.Left, corner.Top}},
        {"1280x800", 1280, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Size);
        ASSERT_EQ(nested.Run({"xrandr", "-s", step.Size}), 0);
        auto events = Pump(*backend, [&] {
            return backend->ScreenRect().Width() == step.Width && nested.Geometry(ours) == corner;
        });
        EXPECT_EQ(backend->ScreenRect().Width(), step.Width);
        EXPECT_EQ(nested.Geometry(ours), corner);
        EXPECT_EQ(LastMove(events, id), step.Told.value_or(raster::Point{-1, -1}));
    }
    backend.reset();
    setenv("DISPLAY", f.Server.Name().c_str(), 1);
}

} // namespace
