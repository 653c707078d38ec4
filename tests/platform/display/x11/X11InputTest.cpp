// Input injected with xdotool, and what the window manager (or another program) sends, arriving
// as the backend's events.
#include "tests/support/X11Fixture.h"
#include "tests/support/X11Twm.h"

#include <X11/Xatom.h>

#include <algorithm>

using display::Button;
using display::InputEvent;
using display::SurfaceId;
using display::SurfaceKind;
using x11test::Collect;
using x11test::Find;
using x11test::Has;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

constexpr unsigned KeyModifiers = display::ModShift | display::ModControl | display::ModAlt;

struct Fixture : x11test::X11Fixture {
    // Under openbox with `windowManager`, or under `manager` where one is named.
    explicit Fixture(bool windowManager = false, std::vector<std::string> manager = {})
        : X11Fixture({.WindowManager = windowManager || !manager.empty(),
                      .Manager = std::move(manager),
                      .Tools = {"xdotool"}}) {}

    // A shown surface that has the keyboard focus.
    SurfaceId ShowActive(SurfaceKind kind, raster::Rect bounds, const std::string& title) {
        SurfaceId id = Backend->CreateSurface({kind, bounds, 0, title, "Vantrel"});
        Backend->ShowSurface(id);
        Window w = None;
        Server.WaitForWindow(title, w);
        WaitFor([&] {
            Backend->Wait(Backend->Now());
            return Server.Viewable(w);
        });
        Backend->ActivateSurface(id);
        Collect(*Backend,
                [&](const std::vector<InputEvent>&) { return Backend->ActiveSurface() == id; });
        return id;
    }
};

TEST(X11Input, MouseArrivesInSurfaceCoordinates) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto id =
        f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "mouse");

    auto moved = f.Xdotool({"mousemove", "150", "130"}, [&](const std::vector<InputEvent>& e) {
        return Has(e, InputEvent::Type::MouseMove, id);
    });
    const InputEvent* move = Find(moved, InputEvent::Type::MouseMove, id);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Position, (raster::Point{50, 30}));
    EXPECT_EQ(move->Screen, (raster::Point{150, 130}));

    struct Case {
        const char* XButton;
        Button Expected;
        unsigned Bit;
    };
    const Case cases[] = {
        {"1", Button::Left, display::ModLeftButton},
        {"2", Button::Middle, display::ModMiddleButton},
        {"3", Button::Right, display::ModRightButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.XButton);
        auto events = f.Xdotool({"click", c.XButton}, [&](const std::vector<InputEvent>& e) {
            return Has(e, InputEvent::Type::ButtonUp, id);
        });
        const InputEvent* down = Find(events, InputEvent::Type::ButtonDown, id);
        const InputEvent* up = Find(events, InputEvent::Type::ButtonUp, id);
        ASSERT_NE(down, nullptr);
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(down->MouseButton, c.Expected);
        EXPECT_EQ(up->MouseButton, c.Expected);
        EXPECT_EQ(down->Position, (raster::Point{50, 30}));
        EXPECT_EQ(down->Screen, (raster::Point{150, 130}));
        // Each event reports the buttons held after it.
        EXPECT_EQ(down->Modifiers, c.Bit);
        EXPECT_EQ(up->Modifiers, 0u);
    }

    auto shifted = f.Xdotool(
        {"keydown", "shift", "click", "1", "keyup", "shift"},
        [&](const std::vector<InputEvent>& e) { return Has(e, InputEvent::Type::ButtonUp, id); });
    const InputEvent* down = Find(shifted, InputEvent::Type::ButtonDown, id);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->Modifiers, display::ModShift | display::ModLeftButton);
}

// A panel of another program reserving the top 30 and the left 40 pixels: the platform's origin
// moves to their inner corner.
void CreateDocks(const TestServer& server) {
    server.CreateDock(raster::Rect::FromSize(0, 0, 1024, 30),
                      {0, 0, 30, 0, 0, 0, 0, 0, 0, 1023, 0, 0});
    server.CreateDock(raster::Rect::FromSize(0, 30, 40, 738),
                      {40, 0, 0, 0, 30, 767, 0, 0, 0, 0, 0, 0});
}

// The pointer's comings and goings: leaving for the desktop is told to the surface it left, and
// a surface that appears under the resting pointer hears where it is; both in the platform's
// coordinates, also where docks move its origin off the screen's corner.
TEST(X11Input, PointerLeavingAndEnteringAreTold) {
    for (bool docks : {false, true}) {
        SCOPED_TRACE(docks ? "docks on the top and left" : "no docks");
        Fixture f;
        X11_REQUIRE_BACKEND(f);
        if (docks) {
            CreateDocks(f.Server);
            ASSERT_TRUE(f.Connect()) << f.Error;
        }
        const raster::Point origin = docks ? raster::Point{40, 30} : raster::Point{0, 0};
        ASSERT_EQ(f.Backend->ScreenRect().Left, -origin.X);
        auto id = f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150),
                               "crossing");
        auto entered = f.Xdotool({"mousemove", "150", "160"}, [&](const auto& e) {
            return Has(e, InputEvent::Type::MouseMove, id);
        });
        const InputEvent* enter = Find(entered, InputEvent::Type::MouseMove, id);
        ASSERT_NE(enter, nullptr);
        EXPECT_EQ(enter->Screen, (raster::Point{150 - origin.X, 160 - origin.Y}));
        auto left = f.Xdotool({"mousemove", "500", "500"}, [&](const auto& e) {
            return Has(e, InputEvent::Type::PointerLeft, id);
        });
        const InputEvent* leave = Find(left, InputEvent::Type::PointerLeft, id);
        ASSERT_NE(leave, nullptr);
        EXPECT_EQ(leave->Screen, (raster::Point{500 - origin.X, 500 - origin.Y}));

        SurfaceId under = f.Backend->CreateSurface(
            {SurfaceKind::Normal, raster::Rect::FromSize(450 - origin.X, 460 - origin.Y, 100, 80),
             0, "under", "Vantrel"});
        f.Backend->ShowSurface(under);
        entered = Collect(*f.Backend, [&](const std::vector<InputEvent>& e) {
            return Has(e, InputEvent::Type::MouseMove, under);
        });
        enter = Find(entered, InputEvent::Type::MouseMove, under);
        ASSERT_NE(enter, nullptr);
        EXPECT_EQ(enter->Position, (raster::Point{50, 40}));
        EXPECT_EQ(enter->Screen, (raster::Point{500 - origin.X, 500 - origin.Y}));
    }
}

TEST(X11Input, KeysArriveAsVirtualKeysWithTheirText) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto id = f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "keys");
    struct Case {
        const char* Key; // as xdotool names it
        unsigned Vk;
        std::string Text;
        unsigned Down, Up; // modifiers after the press and after the release
    };
    // xdotool lets go of a combination's modifiers before its key.
    const unsigned S = display::ModShift, C = display::ModControl, A = display::ModAlt;
    // clang-format off
    const Case cases[] = {
        {"Escape", 27, "\x1b", 0, 0},
        {"Return", 13, "\r", 0, 0},
        {"KP_Enter", 13, "\r", 0, 0},
        {"space", 32, " ", 0, 0},
        {"Tab", 9, "\t", 0, 0},
        {"shift+Tab", 9, "\t", S, 0},
        {"BackSpace", 8, "\b", 0, 0},
        {"Delete", 46, "", 0, 0},
        {"Left", 37, "", 0, 0},
        {"Up", 38, "", 0, 0},
        {"Right", 39, "", 0, 0},
        {"Down", 40, "", 0, 0},
        {"Prior", 33, "", 0, 0},
        {"F1", 112, "", 0, 0},
        {"F12", 123, "", 0, 0},
        {"a", 'A', "a", 0, 0},
        {"shift+a", 'A', "A", S, 0},
        {"z", 'Z', "z", 0, 0},
        {"5", '5', "5", 0, 0},
        {"shift+1", '1', "!", S, 0},
        {"minus", 189, "-", 0, 0},
        {"ctrl+x", 'X', "\x18", C, 0},
        {"alt+F4", 115, "", A, 0},
        {"shift+F10", 121, "", S, 0},
        {"Menu", 93, "", 0, 0},
        {"alt+f", 'F', "f", A, 0},
        {"KP_Add", 107, "+", 0, 0},
        {"Shift_L", 16, "", S, 0},
        {"Control_L", 17, "", C, 0},
        {"Alt_L", 18, "", A, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        auto events = f.Xdotool({"key", c.Key}, [&](const std::vector<InputEvent>& e) {
            return std::any_of(e.begin(), e.end(), [&](const InputEvent& k) {
                return k.EventType == InputEvent::Type::KeyUp && k.Key == c.Vk;
            });
        });
        auto down = std::find_if(events.begin(), events.end(), [&](const InputEvent& k) {
            return k.EventType == InputEvent::Type::KeyDown && k.Key == c.Vk;
        });
        ASSERT_NE(down, events.end()) << "no key down with code " << c.Vk;
        EXPECT_EQ(down->Surface, id);
        EXPECT_EQ(down->Text, c.Text);
        EXPECT_EQ(down->Modifiers & KeyModifiers, c.Down);
        auto up = std::find_if(down, events.end(), [&](const InputEvent& k) {
            return k.EventType == InputEvent::Type::KeyUp && k.Key == c.Vk;
        });
        ASSERT_NE(up, events.end());
        EXPECT_EQ(up->Modifiers & KeyModifiers, c.Up);
    }
}

// The wait sleeps on the connection: a key pressed while it sleeps ends it at once, long before
// its deadline, though nothing was read between the waits.
TEST(X11Input, AKeyPressedDuringTheSleepEndsTheWaitAtOnce) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto id =
        f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "sleep");
    // A wait that times out finds the connection silent; the next one does not read first.
    f.Backend->Wait(f.Backend->Now() + 50);
    pid_t tool = x11test::Spawn({"xdotool", "sleep", "0.5", "key", "a"});
    const display::Millis start = f.Backend->Now();
    const display::Millis deadline = start + 20000;
    bool pressed = false;
    while (!pressed && f.Backend->Now() < deadline)
        for (const InputEvent& e : f.Backend->Wait(deadline))
            pressed = pressed ||
                      (e.EventType == InputEvent::Type::KeyDown && e.Key == 'A' && e.Surface == id);
    x11test::Reap(tool);
    EXPECT_TRUE(pressed);
    EXPECT_LT(f.Backend->Now() - start, 10000) << "the key waited for the deadline";

    // A key that a reply's wait has read along lies in the connection's buffer, not in the
    // socket: the next wait takes it without sleeping.
    f.Backend->Wait(f.Backend->Now() + 50);
    x11test::Reap(x11test::Spawn({"xdotool", "key", "b"}));
    f.Backend->PointerPosition(); // a round trip, after the key's events
    const display::Millis again = f.Backend->Now();
    pressed = false;
    for (const InputEvent& e : f.Backend->Wait(again + 20000))
        pressed = pressed || (e.EventType == InputEvent::Type::KeyDown && e.Key == 'B');
    EXPECT_TRUE(pressed);
    EXPECT_LT(f.Backend->Now() - again, 10000) << "the buffered key waited for the deadline";
}

// A held key repeats as presses, then one release: the server's repeat makes release and press
// pairs unless the backend asked for detectable repeat (which it does at its first wait).
TEST(X11Input, AHeldKeyRepeatsAsPressesOnly) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto id = f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "held");
    auto events = f.Xdotool(
        {"keydown", "b", "sleep", "1.2", "keyup", "b"},
        [&](const std::vector<InputEvent>& e) { return Has(e, InputEvent::Type::KeyUp, id); });
    int downs = 0, ups = 0;
    for (const InputEvent& e : events) {
        if (e.Surface != id || e.Key != 'B')
            continue;
        if (e.EventType == InputEvent::Type::KeyDown)
            ++downs;
        else if (e.EventType == InputEvent::Type::KeyUp)
            ++ups;
    }
    EXPECT_GT(downs, 2) << "the server repeated the held key";
    EXPECT_EQ(ups, 1);
}

// Characters that are not on the server's keyboard map (xdotool maps them to a spare key).
TEST(X11Input, KeysBeyondAsciiGiveTheirUtf8Text) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto id = f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "text");
    for (auto [key, text] : {std::pair{"adiaeresis", "ä"}, std::pair{"EuroSign", "€"}}) {
        SCOPED_TRACE(key);
        auto events =
            f.Xdotool({"key", "--delay", "100", key}, [&](const std::vector<InputEvent>& e) {
                return Has(e, InputEvent::Type::KeyUp, id);
            });
        const InputEvent* down = Find(events, InputEvent::Type::KeyDown, id);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->Text, text);
    }
}

TEST(X11Input, ClickActivatesAndAnotherProgramDeactivates) {
    for (bool wm : {false, true}) {
        SCOPED_TRACE(wm ? "under openbox" : "without manager");
        Fixture f(wm);
        X11_REQUIRE_BACKEND(f);
        auto a = f.ShowActive(SurfaceKind::Topmost, raster::Rect::FromSize(50, 50, 100, 80), "a");
        ASSERT_EQ(f.Backend->ActiveSurface(), a);
        auto b = f.Backend->CreateSurface(
            {SurfaceKind::Normal, raster::Rect::FromSize(400, 300, 100, 80), 0, "b", "Vantrel"});
        f.Backend->ShowSurface(b);
        Window bw = None;
        ASSERT_TRUE(f.Server.WaitForWindow("b", bw));
        ASSERT_TRUE(WaitFor([&] {
            f.Backend->Wait(f.Backend->Now());
            return f.Server.Viewable(bw);
        }));
        // Showing may activate it under a manager; start from a known state.
        f.Backend->ActivateSurface(a);
        Collect(*f.Backend,
                [&](const std::vector<InputEvent>&) { return f.Backend->ActiveSurface() == a; });
        ASSERT_EQ(f.Backend->ActiveSurface(), a);

        // A manager's own activation of b at mapping may arrive late, followed by ours of a;
        // only the click's activation leaves b active.
        auto events = f.Xdotool(
            {"mousemove", "420", "320", "click", "1"}, [&](const std::vector<InputEvent>& e) {
                return Has(e, InputEvent::Type::Activate, b) && f.Backend->ActiveSurface() == b;
            });
        EXPECT_TRUE(Has(events, InputEvent::Type::Deactivate, a));
        EXPECT_TRUE(Has(events, InputEvent::Type::Activate, b));
        EXPECT_EQ(f.Backend->ActiveSurface(), b);

        Window other =
            f.Server.CreateForeignWindow(raster::Rect::FromSize(600, 500, 50, 50), "other");
        WaitFor([&] { return f.Server.Viewable(other); });
        XSetInputFocus(f.Server.Peer(), other, RevertToParent, CurrentTime);
        XSync(f.Server.Peer(), False);
        events = Collect(*f.Backend, [&](const std::vector<InputEvent>& e) {
            return Has(e, InputEvent::Type::Deactivate, b);
        });
        EXPECT_TRUE(Has(events, InputEvent::Type::Deactivate, b));
        EXPECT_EQ(f.Backend->ActiveSurface(), 0u);
    }
}

// Without a manager nobody else raises a clicked window; the backend does, as one would. A
// manager raises a clicked window or not, as it is set (twm: not); asked to by the backend, it
// would raise the window after the menu that the click opens, and over it.
TEST(X11Input, AClickRaisesTheWindowOnlyWithoutAManager) {
    const struct {
        const char* Name;
        bool UnderTwm;
        bool Raised;
    } cases[] = {{"no manager", false, true}, {"twm", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        x11test::Twm twm;
        Fixture f(false, c.UnderTwm ? twm.Command() : std::vector<std::string>{});
        X11_REQUIRE_BACKEND(f);
        auto lower =
            f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "lower");
        f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(150, 150, 200, 150), "upper");
        Window lw = None, uw = None;
        ASSERT_TRUE(f.Server.WaitForWindow("lower", lw) && f.Server.WaitForWindow("upper", uw));
        ASSERT_TRUE(f.Server.StackedAbove(uw, lw));
        // Into the part of the lower window that the upper one leaves, wherever a manager put them.
        const raster::Rect at = f.Server.Geometry(lw);
        f.Xdotool(
            {"mousemove", std::to_string(at.Left + 10), std::to_string(at.Top + 10), "click", "1"},
            [&](const std::vector<InputEvent>& e) {
                return Has(e, InputEvent::Type::Activate, lower);
            });
        EXPECT_EQ(f.Backend->ActiveSurface(), lower);
        // A window mapped now is shown by the manager after it has handled any raise asked
        // before it.
        Window probe =
            f.Server.CreateForeignWindow(raster::Rect::FromSize(600, 500, 50, 50), "probe");
        ASSERT_TRUE(WaitFor([&] { return f.Server.Viewable(probe); }));
        EXPECT_EQ(f.Server.StackedAbove(lw, uw), c.Raised);
    }
}

// When the active dialog is hidden or destroyed, its owner becomes active, not nobody.
TEST(X11Input, ActivationReturnsToTheOwner) {
    for (bool wm : {false, true}) {
        SCOPED_TRACE(wm ? "under openbox" : "without manager");
        Fixture f(wm);
        X11_REQUIRE_BACKEND(f);
        auto main =
            f.ShowActive(SurfaceKind::Topmost, raster::Rect::FromSize(100, 100, 200, 150), "main");
        ASSERT_EQ(f.Backend->ActiveSurface(), main);
        for (bool destroy : {false, true}) {
            SCOPED_TRACE(destroy ? "destroyed" : "hidden");
            auto dialog = f.Backend->CreateSurface(
                {SurfaceKind::Dialog, raster::Rect::FromSize(400, 300, 150, 100), main,
                 destroy ? "dialog 2" : "dialog 1", "Vantrel"});
            f.Backend->ShowSurface(dialog);
            Window dw = None;
            ASSERT_TRUE(f.Server.WaitForWindow(destroy ? "dialog 2" : "dialog 1", dw));
            ASSERT_TRUE(WaitFor([&] {
                f.Backend->Wait(f.Backend->Now());
                return f.Server.Viewable(dw);
            }));
            f.Backend->ActivateSurface(dialog);
            Collect(*f.Backend, [&](const std::vector<InputEvent>&) {
                return f.Backend->ActiveSurface() == dialog;
            });
            ASSERT_EQ(f.Backend->ActiveSurface(), dialog);
            if (destroy)
                f.Backend->DestroySurface(dialog);
            else
                f.Backend->HideSurface(dialog);
            Collect(*f.Backend, [&](const std::vector<InputEvent>&) {
                return f.Backend->ActiveSurface() == main;
            });
            EXPECT_EQ(f.Backend->ActiveSurface(), main);
        }
    }
}

// Activation asked for before a window is shown takes effect once it is.
TEST(X11Input, ActivationBeforeShowing) {
    for (bool wm : {false, true}) {
        SCOPED_TRACE(wm ? "under openbox" : "without manager");
        Fixture f(wm);
        X11_REQUIRE_BACKEND(f);
        auto first =
            f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(10, 10, 50, 50), "first");
        ASSERT_EQ(f.Backend->ActiveSurface(), first);
        auto later = f.Backend->CreateSurface(
            {SurfaceKind::Dialog, raster::Rect::FromSize(300, 300, 80, 60), first, "later", ""});
        f.Backend->ActivateSurface(later);
        f.Backend->Wait(f.Backend->Now() + 50);
        EXPECT_EQ(f.Backend->ActiveSurface(), first) << "not before it is shown";
        f.Backend->ShowSurface(later);
        auto events = Collect(*f.Backend, [&](const std::vector<InputEvent>& e) {
            return Has(e, InputEvent::Type::Activate, later);
        });
        EXPECT_TRUE(Has(events, InputEvent::Type::Activate, later));
        EXPECT_EQ(f.Backend->ActiveSurface(), later);
    }
}

// While shown, a pop-up menu holds the pointer and the keyboard: a click elsewhere reaches it
// (to close it) and keys go to it; the owner stays the active window. Hidden, it holds nothing.
TEST(X11Input, PopupMenuGrabsPointerAndKeyboardWhileShown) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto main =
        f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "main");
    auto menu = f.Backend->CreateSurface(
        {SurfaceKind::PopupMenu, raster::Rect::FromSize(300, 300, 100, 80), 0, "menu", "Vantrel"});
    f.Backend->ShowSurface(menu);
    f.Backend->PointerPosition();

    auto events =
        f.Xdotool({"mousemove", "10", "10", "click", "1"}, [&](const std::vector<InputEvent>& e) {
            return Has(e, InputEvent::Type::ButtonUp, menu);
        });
    const InputEvent* down = Find(events, InputEvent::Type::ButtonDown, menu);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->Position, (raster::Point{-290, -290}));
    events = f.Xdotool({"key", "Escape"}, [&](const std::vector<InputEvent>& e) {
        return Has(e, InputEvent::Type::KeyUp);
    });
    const InputEvent* key = Find(events, InputEvent::Type::KeyDown);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Surface, menu);
    EXPECT_FALSE(Has(events, InputEvent::Type::Deactivate));
    EXPECT_EQ(f.Backend->ActiveSurface(), main);

    // A submenu takes the grab over, and gives it back to its parent menu when it closes.
    auto submenu = f.Backend->CreateSurface(
        {SurfaceKind::PopupMenu, raster::Rect::FromSize(400, 300, 100, 80), 0, "submenu", ""});
    f.Backend->ShowSurface(submenu);
    events = f.Xdotool({"click", "1"}, [&](const std::vector<InputEvent>& e) {
        return Has(e, InputEvent::Type::ButtonUp);
    });
    ASSERT_NE(Find(events, InputEvent::Type::ButtonDown), nullptr);
    EXPECT_EQ(Find(events, InputEvent::Type::ButtonDown)->Surface, submenu);
    f.Backend->HideSurface(submenu);
    events = f.Xdotool({"click", "1"}, [&](const std::vector<InputEvent>& e) {
        return Has(e, InputEvent::Type::ButtonUp);
    });
    ASSERT_NE(Find(events, InputEvent::Type::ButtonDown), nullptr);
    EXPECT_EQ(Find(events, InputEvent::Type::ButtonDown)->Surface, menu);

    f.Backend->HideSurface(menu);
    f.Backend->PointerPosition();
    EXPECT_EQ(XGrabPointer(f.Server.Peer(), f.Server.Root(), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    XUngrabPointer(f.Server.Peer(), CurrentTime);
    XSync(f.Server.Peer(), False);
    events = f.Xdotool({"key", "Escape"}, [&](const std::vector<InputEvent>& e) {
        return Has(e, InputEvent::Type::KeyUp);
    });
    key = Find(events, InputEvent::Type::KeyDown);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Surface, main);
}

TEST(X11Input, HintTakesNoInput) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto main =
        f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "main");
    auto hint = f.Backend->CreateSurface(
        {SurfaceKind::Hint, raster::Rect::FromSize(150, 150, 60, 20), 0, "hint", ""});
    f.Backend->ShowSurface(hint);
    f.Backend->PointerPosition();
    auto events = f.Xdotool(
        {"mousemove", "160", "160", "click", "1", "key", "Escape"},
        [&](const std::vector<InputEvent>& e) { return Has(e, InputEvent::Type::KeyUp); });
    for (const InputEvent& e : events) {
        if (e.EventType != x11test::ExposeEvent) {
            EXPECT_NE(e.Surface, hint) << "event " << int(e.EventType);
        }
    }
    EXPECT_EQ(f.Backend->ActiveSurface(), main);
}

TEST(X11Input, WindowManagerMessages) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto id = f.ShowActive(SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 200, 150), "wm");
    Window w = f.Server.FindWindow("wm");
    auto send = [&](const char* protocol) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = f.Server.Intern("WM_PROTOCOLS");
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(f.Server.Intern(protocol));
        e.xclient.data.l[1] = CurrentTime;
        e.xclient.data.l[2] = long(w);
        XSendEvent(f.Server.Peer(), w, False, NoEventMask, &e);
        XSync(f.Server.Peer(), False);
    };

    // A ping is answered to the root window, and is no request to close.
    XSelectInput(f.Server.Peer(), f.Server.Root(), SubstructureNotifyMask);
    send("_NET_WM_PING");
    bool answered = WaitFor([&] {
        f.Backend->Wait(f.Backend->Now());
        XEvent e;
        while (XCheckTypedWindowEvent(f.Server.Peer(), f.Server.Root(), ClientMessage, &e))
            if (Atom(e.xclient.data.l[0]) == f.Server.Intern("_NET_WM_PING") &&
                Window(e.xclient.data.l[2]) == w)
                return true;
        return false;
    });
    EXPECT_TRUE(answered);

    send("WM_DELETE_WINDOW");
    auto events = Collect(*f.Backend, [&](const std::vector<InputEvent>& e) {
        return Has(e, InputEvent::Type::Close);
    });
    ASSERT_EQ(
        std::count_if(events.begin(), events.end(),
                      [](const InputEvent& e) { return e.EventType == InputEvent::Type::Close; }),
        1);
    EXPECT_EQ(Find(events, InputEvent::Type::Close)->Surface, id);
}

// Moved by someone else (the manager, or another program without one): the new top-left arrives.
TEST(X11Input, MovedByOthers) {
    for (bool wm : {false, true}) {
        SCOPED_TRACE(wm ? "under openbox" : "without manager");
        Fixture f(wm);
        X11_REQUIRE_BACKEND(f);
        auto id =
            f.ShowActive(SurfaceKind::Topmost, raster::Rect::FromSize(100, 100, 200, 150), "moved");
        Window w = f.Server.FindWindow("moved");
        XMoveWindow(f.Server.Peer(), w, 321, 234);
        XSync(f.Server.Peer(), False);
        auto events = Collect(*f.Backend, [&](const std::vector<InputEvent>& e) {
            return Has(e, InputEvent::Type::Moved, id);
        });
        const InputEvent* moved = nullptr;
        for (const auto& e : events)
            if (e.EventType == InputEvent::Type::Moved)
                moved = &e;
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->Surface, id);
        EXPECT_EQ(moved->Screen, (raster::Point{321, 234}));
        EXPECT_EQ(f.Server.Geometry(w), raster::Rect::FromSize(321, 234, 200, 150));
        // Only a manager can take over a caption drag; without one the caller moves the window.
        EXPECT_EQ(f.Backend->BeginSystemMove(id, {330, 240}), wm);
    }
}

// A compositor of the kind sway is: it puts each window where it likes when it maps it and ignores
// every later request to move it, without a word (no synthetic configure event).
class IgnoringManager {
public:
    IgnoringManager(const TestServer& server, raster::Point placeAt) : FPlaceAt(placeAt) {
        FDisplay = XOpenDisplay(server.Name().c_str());
        if (!FDisplay)
            return;
        x11test::ActAsManager(FDisplay);
    }
    ~IgnoringManager() {
        if (FDisplay)
            XCloseDisplay(FDisplay);
    }
    bool Ready() const { return FDisplay != nullptr; }
    int Ignored() const { return FIgnored; }

    void Serve() {
        while (XPending(FDisplay)) {
            XEvent e;
            XNextEvent(FDisplay, &e);
            if (e.type == MapRequest) {
                XMoveWindow(FDisplay, e.xmaprequest.window, FPlaceAt.X, FPlaceAt.Y);
                XMapWindow(FDisplay, e.xmaprequest.window);
            } else if (e.type == ConfigureRequest) {
                ++FIgnored;
            }
        }
        XSync(FDisplay, False);
    }

private:
    Display* FDisplay = nullptr;
    raster::Point FPlaceAt;
    int FIgnored = 0;
};

// Where the window layer believes the surface is once it has handled `events` up to the first
// press of a button: the last place told, else `believed`.
raster::Point BeliefAtPress(const std::vector<InputEvent>& events, SurfaceId id,
                            raster::Point believed) {
    for (const InputEvent& e : events) {
        if (e.EventType == InputEvent::Type::ButtonDown)
            break;
        if (e.EventType == InputEvent::Type::Moved && e.Surface == id)
            believed = e.Screen;
    }
    return believed;
}

// Moved where the compositor will not let it go, the window stays put and nobody says so; the
// pointer's place in it and on the screen tells where it is before a click is handled, so that
// menus and hints open beside it.
TEST(X11Input, ThePointerTellsWhereAWindowIsThatNobodyTold) {
    x11test::X11Fixture f({.Tools = {"xdotool"}, .Connect = false});
    X11_REQUIRE_SERVER(f);
    const raster::Point centre{427, 318};
    IgnoringManager manager(f.Server, centre);
    ASSERT_TRUE(manager.Ready());
    ASSERT_TRUE(f.Connect()) << f.Error;
    auto& backend = f.Backend;
    std::vector<InputEvent> events;
    auto pump = [&](const std::function<bool()>& done) {
        return WaitFor([&] {
            manager.Serve();
            for (auto& e : backend->Wait(backend->Now() + 10))
                events.push_back(std::move(e));
            return done();
        });
    };
    auto id = backend->CreateSurface(
        {SurfaceKind::Normal, raster::Rect::FromSize(100, 100, 169, 132), 0, "ignored", ""});
    backend->ShowSurface(id);
    Window w = None;
    ASSERT_TRUE(f.Server.WaitForWindow("ignored", w));
    ASSERT_TRUE(pump([&] { return f.Server.Viewable(w); }));
    // The place on mapping is told by the server's own configure event.
    ASSERT_TRUE(pump([&] { return BeliefAtPress(events, id, {100, 100}) == centre; }));

    const raster::Point bottomRight{835, 616};
    backend->MoveSurface(id, raster::Rect::FromSize(bottomRight.X, bottomRight.Y, 169, 132));
    ASSERT_TRUE(pump([&] { return manager.Ignored() > 0; }));
    events.clear();
    pid_t tool = x11test::Spawn({"xdotool", "mousemove", "440", "400", "click", "3"});
    pump([&] { return Has(events, InputEvent::Type::ButtonUp, id); });
    x11test::Reap(tool);
    const InputEvent* down = Find(events, InputEvent::Type::ButtonDown, id);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->Screen, (raster::Point{440, 400}));
    EXPECT_EQ(down->Position, (raster::Point{440 - centre.X, 400 - centre.Y}));
    EXPECT_EQ(BeliefAtPress(events, id, bottomRight), centre)
        << "the window layer still believes in the move that never happened";
    EXPECT_EQ(f.Server.Geometry(w).Left, centre.X);
}

// Another client's synthetic configure event with a false place, near or far, off the screen or
// at its corner: the window is not believed to have moved, and a click after it is where it
// was aimed.
TEST(X11Input, AForgedConfigureEventMovesNothing) {
    Fixture f;
    X11_REQUIRE_BACKEND(f);
    const raster::Rect real = raster::Rect::FromSize(100, 100, 200, 150);
    auto id = f.ShowActive(SurfaceKind::Normal, real, "forged");
    Window w = f.Server.FindWindow("forged");
    const raster::Point forged[] = {{110, 105}, {0, 0}, {32767, 32767}, {-500, -400}};
    for (raster::Point at : forged) {
        SCOPED_TRACE(std::to_string(at.X) + ", " + std::to_string(at.Y));
        XEvent e{};
        e.xconfigure.type = ConfigureNotify;
        e.xconfigure.event = w;
        e.xconfigure.window = w;
        e.xconfigure.x = at.X;
        e.xconfigure.y = at.Y;
        e.xconfigure.width = real.Width();
        e.xconfigure.height = real.Height();
        XSendEvent(f.Server.Peer(), w, False, StructureNotifyMask, &e);
        XSync(f.Server.Peer(), False);
        auto events = f.Xdotool({"mousemove", "150", "160", "click", "1"}, [&](const auto& e) {
            return Has(e, InputEvent::Type::ButtonUp, id);
        });
        EXPECT_FALSE(Has(events, InputEvent::Type::Moved, id));
        const InputEvent* down = Find(events, InputEvent::Type::ButtonDown, id);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->Position, (raster::Point{50, 60}));
        EXPECT_EQ(f.Server.Geometry(w), real);
    }
}

} // namespace
