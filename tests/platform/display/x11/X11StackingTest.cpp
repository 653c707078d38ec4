// Stay-on-top and activation under real window managers (openbox, twm) and without one; our
// own layers where no manager keeps them.
#include "tests/support/X11Fixture.h"
#include "tests/support/X11Twm.h"

#include <algorithm>
#include <functional>
#include <optional>

using display::InputEvent;
using display::SurfaceKind;
using x11test::TestServer;
using x11test::Twm;
using x11test::WaitFor;
using x11test::X11Fixture;

namespace {

struct Managed : X11Fixture {
    Managed() : X11Fixture({.WindowManager = true}) {}
    // Index in the manager's bottom-to-top stacking list, -1 if absent.
    int StackIndex(Window w) {
        auto list =
            Server.Cardinals(Server.Root(), Server.Intern("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
        auto it = std::find(list.begin(), list.end(), w);
        return it == list.end() ? -1 : int(it - list.begin());
    }
    Window ActiveWindow() {
        auto active =
            Server.Cardinals(Server.Root(), Server.Intern("_NET_ACTIVE_WINDOW"), XA_WINDOW);
        return active.empty() ? None : active[0];
    }
    // Asks the manager to activate a window as a pager would (no focus-stealing rules apply).
    void ActivateForeign(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = Server.Intern("_NET_ACTIVE_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;
        XSendEvent(Server.Peer(), Server.Root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(Server.Peer(), False);
    }
    bool HasState(Window w, const char* state) {
        auto states = Server.Cardinals(w, Server.Intern("_NET_WM_STATE"), XA_ATOM);
        return std::find(states.begin(), states.end(), Server.Intern(state)) != states.end();
    }
};

// Another program's window activated over ours: a topmost surface stays above it (and visible),
// a normal one goes below. The normal case shows that the check can see the difference.
TEST(X11Stacking, TopmostStaysAboveAnActivatedWindowOfAnotherProgram) {
    struct Case {
        SurfaceKind Kind;
        bool StaysAbove;
    };
    for (const Case& c : {Case{SurfaceKind::Topmost, true}, Case{SurfaceKind::Normal, false}}) {
        SCOPED_TRACE(c.StaysAbove ? "topmost" : "normal");
        Managed f;
        X11_REQUIRE_BACKEND(f);
        const raster::Rect bounds = raster::Rect::FromSize(100, 100, 200, 150);
        auto id = f.Backend->CreateSurface({c.Kind, bounds, 0, "ours", "Vantrel"});
        raster::Surface pixels(200, 150, 0x00FF00);
        f.Backend->Present(id, pixels, pixels.Bounds());
        f.Backend->ShowSurface(id);
        Window ours = None;
        ASSERT_TRUE(f.Server.WaitForWindow("ours", ours));
        ASSERT_TRUE(f.Pump([&] { return f.Backend->ActiveSurface() == id; }));

        Window other = f.Server.CreateForeignWindow(raster::Rect::FromSize(150, 150, 300, 200),
                                                    "other program");
        // A second foreign window above it: once the manager has raised `other` over this one,
        // it has done all it does on activation.
        Window reference =
            f.Server.CreateForeignWindow(raster::Rect::FromSize(700, 500, 50, 50), "reference");
        ASSERT_TRUE(WaitFor([&] { return f.StackIndex(reference) > f.StackIndex(other); }));
        ASSERT_GE(f.StackIndex(other), 0);
        f.ActivateForeign(other);
        ASSERT_TRUE(WaitFor([&] {
            return f.ActiveWindow() == other && f.StackIndex(other) > f.StackIndex(reference);
        }));
        EXPECT_TRUE(f.Pump([&] { return f.Backend->ActiveSurface() == 0; }))
            << "another program owns the active window";

        EXPECT_EQ(f.StackIndex(ours) > f.StackIndex(other), c.StaysAbove);
        // The overlap shows whichever is on top.
        auto overlap = f.Server.Pixels(raster::Rect::FromSize(200, 200, 20, 20));
        EXPECT_EQ(std::count(overlap.begin(), overlap.end(), 0x00FF00u) == 400, c.StaysAbove);
    }
}

// The state is asked for anew when the window is mapped again, and when the manager drops it.
TEST(X11Stacking, TopmostKeepsItsStateAcrossHidingAndWhenDropped) {
    Managed f;
    X11_REQUIRE_BACKEND(f);
    auto id = f.Backend->CreateSurface(
        {SurfaceKind::Topmost, raster::Rect::FromSize(10, 10, 80, 60), 0, "kept", "Vantrel"});
    f.Backend->ShowSurface(id);
    Window ours = None;
    ASSERT_TRUE(f.Server.WaitForWindow("kept", ours));
    ASSERT_TRUE(f.Pump([&] { return f.Server.Viewable(ours); }));
    EXPECT_TRUE(f.HasState(ours, "_NET_WM_STATE_ABOVE"));

    f.Backend->HideSurface(id);
    ASSERT_TRUE(f.Pump([&] { return !f.Server.Viewable(ours); }));
    f.Backend->ShowSurface(id);
    ASSERT_TRUE(f.Pump([&] { return f.Server.Viewable(ours); }));
    EXPECT_TRUE(f.Pump([&] { return f.HasState(ours, "_NET_WM_STATE_ABOVE"); }));

    // Watch the state's changes: the drop and the renewed request may both happen between two
    // looks at the property.
    XSelectInput(f.Server.Peer(), ours, PropertyChangeMask);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = ours;
    e.xclient.message_type = f.Server.Intern("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 0; // remove
    e.xclient.data.l[1] = long(f.Server.Intern("_NET_WM_STATE_ABOVE"));
    e.xclient.data.l[3] = 2;
    XSendEvent(f.Server.Peer(), f.Server.Root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(f.Server.Peer(), False);
    int changes = 0;
    EXPECT_TRUE(f.Pump([&] {
        XEvent notify;
        while (XCheckTypedWindowEvent(f.Server.Peer(), ours, PropertyNotify, &notify))
            changes += notify.xproperty.atom == f.Server.Intern("_NET_WM_STATE");
        return changes >= 2 && f.HasState(ours, "_NET_WM_STATE_ABOVE");
    })) << changes
        << " changes of the state";
}

// Under a manager, the caption drag is the manager's: the window follows the pointer and the
// backend reports where it went.
TEST(X11Stacking, SystemMoveLetsTheManagerMoveTheWindow) {
    Managed f;
    X11_REQUIRE_BACKEND(f);
    if (!x11test::HaveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not available";
    const raster::Rect bounds = raster::Rect::FromSize(100, 100, 160, 120);
    auto id = f.Backend->CreateSurface({SurfaceKind::Topmost, bounds, 0, "dragged", "Vantrel"});
    f.Backend->ShowSurface(id);
    Window ours = None;
    ASSERT_TRUE(f.Server.WaitForWindow("dragged", ours));
    ASSERT_TRUE(f.Pump([&] { return f.Server.Viewable(ours); }));

    f.Server.Run({"xdotool", "mousemove", "150", "110", "mousedown", "1"});
    auto down = x11test::Collect(*f.Backend, [&](const std::vector<InputEvent>& e) {
        return x11test::Has(e, InputEvent::Type::ButtonDown, id);
    });
    ASSERT_TRUE(x11test::Has(down, InputEvent::Type::ButtonDown, id));
    EXPECT_TRUE(f.Backend->BeginSystemMove(id, {150, 110}));
    f.Backend->PointerPosition(); // the request has reached the manager's server
    f.Server.Run({"xdotool", "mousemove", "--sync", "250", "210"});
    f.Server.Run({"xdotool", "mousemove", "--sync", "350", "310"});
    f.Server.Run({"xdotool", "mouseup", "1"});
    auto events = x11test::Collect(*f.Backend, [&](const std::vector<InputEvent>& e) {
        return !e.empty() && e.back().EventType == InputEvent::Type::Moved &&
               e.back().Screen == raster::Point{300, 300};
    });
    ASSERT_TRUE(x11test::Has(events, InputEvent::Type::Moved, id));
    EXPECT_FALSE(x11test::Has(events, InputEvent::Type::ButtonUp, id)) << "the manager had it";
    EXPECT_EQ(events.back().Screen, (raster::Point{300, 300}));
    EXPECT_EQ(f.Server.Geometry(ours), raster::Rect::FromSize(300, 300, 160, 120));
}

// Without a manager the backend keeps its own windows' layers: normal below topmost, a dialog
// with (and above) its owner, pop-ups and hints on top, whatever the order of showing and raising.
TEST(X11Stacking, OwnLayersWithoutAManager) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    TestServer& server = f.Server;
    auto& backend = f.Backend;
    auto create = [&](SurfaceKind kind, const char* name, display::SurfaceId owner = 0) {
        return backend->CreateSurface(
            {kind, raster::Rect::FromSize(50, 50, 100, 100), owner, name, "Vantrel"});
    };
    auto top = create(SurfaceKind::Topmost, "top");
    auto normal = create(SurfaceKind::Normal, "normal");
    auto normalDialog = create(SurfaceKind::Dialog, "normal's dialog", normal);
    auto topDialog = create(SurfaceKind::Dialog, "top's dialog", top);
    auto menu = create(SurfaceKind::PopupMenu, "menu");
    auto hint = create(SurfaceKind::Hint, "hint");
    auto other = create(SurfaceKind::Normal, "other");
    for (auto id : {hint, menu, topDialog, normalDialog, top, normal, other})
        backend->ShowSurface(id);
    backend->PointerPosition();

    using Names = std::vector<std::string>;
    EXPECT_EQ(server.StackingNames(),
              (Names{"normal", "normal's dialog", "other", "top", "top's dialog", "hint", "menu"}));

    struct Step {
        display::SurfaceId Raised;
        Names Expected;
    };
    const Step steps[] = {
        {normal, {"other", "normal", "normal's dialog", "top", "top's dialog", "hint", "menu"}},
        {other, {"normal", "normal's dialog", "other", "top", "top's dialog", "hint", "menu"}},
        {normalDialog,
         {"other", "normal", "normal's dialog", "top", "top's dialog", "hint", "menu"}},
        {top, {"other", "normal", "normal's dialog", "top", "top's dialog", "hint", "menu"}},
        {hint, {"other", "normal", "normal's dialog", "top", "top's dialog", "menu", "hint"}},
    };
    for (const Step& step : steps) {
        backend->RaiseSurface(step.Raised);
        backend->PointerPosition();
        EXPECT_EQ(server.StackingNames(), step.Expected) << "after raising surface " << step.Raised;
    }
}

// Waits until the backend has handled what came and the manager has carried out what the backend
// asked of it: then a window of another program (`probe`, away from the others), moved to the
// other end of the stack after that, is there once the manager has come to it.
void Settle(X11Fixture& f, Window probe, const std::vector<Window>& others) {
    const TestServer& server = f.Server;
    auto onTop = [&] {
        return std::all_of(others.begin(), others.end(),
                           [&](Window w) { return server.StackedAbove(probe, w); });
    };
    auto atBottom = [&] {
        return std::all_of(others.begin(), others.end(),
                           [&](Window w) { return server.StackedAbove(w, probe); });
    };
    f.Sync();
    f.Sync();
    const bool wasOnTop = onTop();
    if (wasOnTop)
        XLowerWindow(server.Peer(), probe);
    else
        XRaiseWindow(server.Peer(), probe);
    XSync(server.Peer(), False);
    EXPECT_TRUE(WaitFor([&] { return wasOnTop ? atBottom() : onTop(); }));
}

enum class Foreign { Plain, Topmost, Menu, Dock };

// Another program's window, mapped raised; `Topmost` as a manager that keeps the state marks it.
Window MapForeign(const TestServer& server, raster::Rect r, Foreign kind, const char* name) {
    Display* peer = server.Peer();
    XSetWindowAttributes attrs{};
    attrs.override_redirect = kind == Foreign::Menu;
    attrs.background_pixel = 0x123456;
    Window w = XCreateWindow(peer, server.Root(), r.Left, r.Top, unsigned(r.Width()),
                             unsigned(r.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &attrs);
    XStoreName(peer, w, name);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = r.Left;
    hints.y = r.Top;
    hints.width = r.Width();
    hints.height = r.Height();
    XSetWMNormalHints(peer, w, &hints);
    auto setAtom = [&](const char* property, const char* value) {
        Atom atom = server.Intern(value);
        XChangeProperty(peer, w, server.Intern(property), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&atom), 1);
    };
    if (kind == Foreign::Topmost)
        setAtom("_NET_WM_STATE", "_NET_WM_STATE_ABOVE");
    if (kind == Foreign::Dock)
        setAtom("_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK");
    XMapRaised(peer, w);
    XSync(peer, False);
    return w;
}

// Where no manager keeps our topmost window above (none runs, or twm, which knows no such
// state), it raises itself over another program's plain window that covers it; not where a
// window that is on top by nature (a topmost one, a dock, a menu) covers it too.
TEST(X11Stacking, TopmostRaisesItselfWhereNoManagerKeepsItAbove) {
    struct Case {
        const char* What;
        bool UnderTwm;
        std::optional<Foreign> Second; // over the plain one
        bool Raised;
    };
    const Case cases[] = {
        {"twm, a plain window", true, std::nullopt, true},
        {"twm, with a topmost one", true, Foreign::Topmost, false},
        {"twm, with a dock", true, Foreign::Dock, false},
        {"twm, with a menu", true, Foreign::Menu, false},
        {"no manager, with a topmost one", false, Foreign::Topmost, false},
        {"no manager, with a dock", false, Foreign::Dock, false},
        {"no manager, with a menu", false, Foreign::Menu, false},
    };
    const raster::Rect place = raster::Rect::FromSize(100, 100, 200, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Twm twm;
        X11Fixture f({.WindowManager = c.UnderTwm,
                      .Manager = c.UnderTwm ? twm.Command() : std::vector<std::string>{}});
        X11_REQUIRE_BACKEND(f);
        TestServer& server = f.Server;
        // The others first, then ours on top of them; then another program lowers ours, and
        // the others cover it at once: arriving one after the other, the later one would find
        // ours already covered, and no notice would tell of it.
        Window plain =
            MapForeign(server, raster::Rect::FromSize(150, 150, 300, 200), Foreign::Plain, "plain");
        ASSERT_TRUE(WaitFor([&] { return server.Viewable(plain); }));
        Window second = None;
        if (c.Second) {
            second =
                MapForeign(server, raster::Rect::FromSize(250, 200, 100, 100), *c.Second, "second");
            ASSERT_TRUE(WaitFor([&] { return server.Viewable(second); }));
        }
        auto id = f.Backend->CreateSurface({SurfaceKind::Topmost, place, 0, "ours", "Vantrel"});
        Window ours = f.Show(id, "ours");
        ASSERT_NE(ours, None);
        ASSERT_TRUE(f.Pump([&] {
            return server.StackedAbove(ours, plain) &&
                   (second == None || server.StackedAbove(ours, second));
        })) << "ours did not show on top";
        XLowerWindow(server.Peer(), ours);
        XSync(server.Peer(), False);
        ASSERT_TRUE(WaitFor([&] { return server.StackedAbove(plain, ours); }))
            << "ours was not lowered";
        Window probe =
            MapForeign(server, raster::Rect::FromSize(900, 700, 20, 20), Foreign::Plain, "probe");
        ASSERT_TRUE(WaitFor([&] { return server.Viewable(probe); }));
        Settle(f, probe, {ours, plain});
        EXPECT_EQ(server.StackedAbove(ours, plain), c.Raised);
    }
}

// Another program that raises itself whenever it is covered: ours raises itself a few times,
// then leaves it on top; once ours is brought up again (the user clicked it), a few times more.
TEST(X11Stacking, RaisesOverAProgramThatRaisesItselfAreBounded) {
    for (bool underTwm : {false, true}) {
        SCOPED_TRACE(underTwm ? "twm" : "no manager");
        Twm twm;
        X11Fixture f({.WindowManager = underTwm,
                      .Manager = underTwm ? twm.Command() : std::vector<std::string>{}});
        X11_REQUIRE_BACKEND(f);
        TestServer& server = f.Server;
        Display* peer = server.Peer();
        auto id = f.Backend->CreateSurface(
            {SurfaceKind::Topmost, raster::Rect::FromSize(100, 100, 200, 150), 0, "ours", ""});
        Window ours = f.Show(id, "ours");
        ASSERT_NE(ours, None);
        Window fighter = MapForeign(server, raster::Rect::FromSize(150, 150, 300, 200),
                                    Foreign::Plain, "fighter");
        Window probe =
            MapForeign(server, raster::Rect::FromSize(900, 700, 20, 20), Foreign::Plain, "probe");
        XSelectInput(peer, fighter, VisibilityChangeMask);
        ASSERT_TRUE(WaitFor([&] { return server.Viewable(fighter) && server.Viewable(probe); }));

        auto settle = [&] { Settle(f, probe, {ours, fighter}); };
        auto coverings = [&] { return x11test::WasCovered(peer, fighter); };
        // The fighter raises itself, and again whenever ours covers it; ends after a round in
        // which ours did not.
        auto fight = [&] {
            int raises = 0;
            for (int round = 0; round < 40; ++round) {
                XRaiseWindow(peer, fighter);
                XSync(peer, False);
                EXPECT_TRUE(WaitFor([&] { return server.StackedAbove(fighter, ours); }));
                settle();
                if (!coverings())
                    break;
                ++raises;
            }
            return raises;
        };
        settle();
        coverings();
        const int first = fight();
        EXPECT_GE(first, 1) << "ours never raised itself over the fighter";
        EXPECT_LE(first, 10) << "a war of raises";
        EXPECT_TRUE(server.StackedAbove(fighter, ours));

        f.Backend->RaiseSurface(id);
        settle();
        ASSERT_TRUE(server.StackedAbove(ours, fighter)) << "ours was not brought up";
        coverings();
        const int second = fight();
        EXPECT_GE(second, 1) << "brought up again, ours no longer keeps itself above";
        EXPECT_LE(second, 10) << "a war of raises";
    }
}

} // namespace
