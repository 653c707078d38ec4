// The connection's faults, the wait point, and which doings of other programs make it look at
// the desktop again.
#include "tests/support/X11Fixture.h" // first: it names what Xlib's macros would break

#include "platform/display/x11/X11Connection.h"

#include <unistd.h>

using display::InputEvent;
using display::SurfaceKind;
using x11test::TestServer;
using x11test::X11Fixture;

namespace {

// A hang would otherwise stall the whole run; the alarm ends the process, failing the test.
struct Watchdog {
    Watchdog() { alarm(60); }
    ~Watchdog() { alarm(0); }
};

int CountLost(const std::vector<InputEvent>& events) {
    int n = 0;
    for (const InputEvent& e : events)
        n += e.EventType == InputEvent::Type::ConnectionLost;
    return n;
}

// The server going away is an event, reported once, and the process goes on; whatever the
// program does with its surfaces afterwards is harmless.
TEST(X11Connection, LosingTheServerGivesConnectionLost) {
    struct Case {
        const char* What;
        bool QueryFirst; // the loss is first met in a round trip, not while waiting
    };
    for (const Case& c : {Case{"met while waiting", false}, Case{"met in a query", true}}) {
        SCOPED_TRACE(c.What);
        Watchdog watchdog;
        X11Fixture f;
        X11_REQUIRE_BACKEND(f);
        auto id = f.Backend->CreateSurface(
            {SurfaceKind::Topmost, raster::Rect::FromSize(10, 10, 50, 40), 0, "lost", ""});
        f.Backend->ShowSurface(id);
        f.Backend->Wait(f.Backend->Now());
        f.Server.Kill();
        if (c.QueryFirst)
            f.Backend->PointerPosition();

        std::vector<InputEvent> events;
        for (int i = 0; i < 100 && CountLost(events) == 0; ++i)
            for (auto& e : f.Backend->Wait(f.Backend->Now() + 100))
                events.push_back(e);
        EXPECT_EQ(CountLost(events), 1);

        raster::Surface pixels(50, 40, 0xFFFFFF);
        f.Backend->Present(id, pixels, pixels.Bounds());
        f.Backend->MoveSurface(id, raster::Rect::FromSize(20, 20, 60, 50));
        f.Backend->SetTitle(id, "still lost");
        auto other = f.Backend->CreateSurface({SurfaceKind::Dialog, {0, 0, 10, 10}, id, "d", ""});
        f.Backend->ShowSurface(other);
        f.Backend->ActivateSurface(other);
        EXPECT_FALSE(f.Backend->BeginSystemMove(id, {0, 0}));
        f.Backend->WorkArea();
        f.Backend->DestroySurface(other);
        f.Backend->HideSurface(id);
        display::Millis deadline = f.Backend->Now() + 20;
        EXPECT_EQ(CountLost(f.Backend->Wait(deadline)), 0) << "reported once";
        EXPECT_GE(f.Backend->Now(), deadline) << "still waits, without a connection";
    }
}

// A protocol error, here from a window someone else destroyed, is reported, not dropped, and
// the program goes on.
TEST(X11Connection, ProtocolErrorsAreReported) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto id = f.Backend->CreateSurface(
        {SurfaceKind::Normal, raster::Rect::FromSize(10, 10, 50, 40), 0, "doomed", ""});
    f.Backend->ShowSurface(id);
    f.Backend->PointerPosition();
    Window w = f.Server.FindWindow("doomed");
    ASSERT_NE(w, None);
    XDestroyWindow(f.Server.Peer(), w);
    XSync(f.Server.Peer(), False);

    testing::internal::CaptureStderr();
    raster::Surface pixels(50, 40, 0xFFFFFF);
    f.Backend->Present(id, pixels, pixels.Bounds());
    f.Backend->PointerPosition(); // the error comes back before this reply
    // Taken with the events, which the reply's wait has read along.
    auto events = f.Backend->Wait(f.Backend->Now());
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("X error"), std::string::npos) << output;
    EXPECT_EQ(CountLost(events), 0);
}

// A manager that has gone leaves its check property on the root and a window that no longer
// exists: that is no manager (a caption drag is ours to do), and asking about it is no fault.
TEST(X11Connection, AManagerThatHasGoneIsNoManagerAndNoError) {
    X11Fixture f({.Connect = false});
    X11_REQUIRE_SERVER(f);
    TestServer& server = f.Server;
    Window check = server.CreateForeignWindow(raster::Rect::FromSize(0, 0, 1, 1), "old manager");
    unsigned long value = check;
    XChangeProperty(server.Peer(), server.Root(), server.Intern("_NET_SUPPORTING_WM_CHECK"),
                    XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
    XChangeProperty(server.Peer(), check, server.Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
    Atom moveResize = server.Intern("_NET_WM_MOVERESIZE");
    XChangeProperty(server.Peer(), server.Root(), server.Intern("_NET_SUPPORTED"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&moveResize), 1);
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "running");
        if (gone)
            XDestroyWindow(server.Peer(), check);
        XSync(server.Peer(), False);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(f.Connect()) << f.Error;
        auto& backend = f.Backend;
        auto id = backend->CreateSurface(
            {SurfaceKind::Normal, raster::Rect::FromSize(10, 10, 50, 40), 0, "dragged", ""});
        backend->ShowSurface(id);
        EXPECT_EQ(backend->BeginSystemMove(id, {20, 20}), !gone);
        backend->PointerPosition();    // any error has come back by this reply
        backend->Wait(backend->Now()); // and is handled with the events
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

TEST(X11Connection, WakeEndsAWaitAndIsUsedUp) {
    Watchdog watchdog;
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    f.Backend->Wake();
    f.Backend->Wake();
    EXPECT_TRUE(f.Backend->Wait(std::nullopt).empty()); // no deadline: only the wake ends it
    // Both wake-ups were used by that one wait: the next one sleeps to its deadline.
    display::Millis deadline = f.Backend->Now() + 30;
    EXPECT_TRUE(f.Backend->Wait(deadline).empty());
    EXPECT_GE(f.Backend->Now(), deadline);
}

// Other programs' windows come and go and change all the time; only what may move the edge of
// the work area is a desktop change (each one makes the connection walk the window tree again).
TEST(X11Connection, OnlyWhatMayReserveAnEdgeIsADesktopChange) {
    X11Fixture f({.Connect = false});
    X11_REQUIRE_SERVER(f);
    TestServer& server = f.Server;
    Display* peer = server.Peer();
    auto window = [&](raster::Rect r, bool overrideRedirect) {
        XSetWindowAttributes attrs{};
        attrs.override_redirect = overrideRedirect;
        return XCreateWindow(peer, server.Root(), r.Left, r.Top, unsigned(r.Width()),
                             unsigned(r.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect, &attrs);
    };
    auto setStrut = [&](Window w, long top) {
        server.SetStrut(w, {0, 0, top, 0, 0, 0, 0, 0, 0, 1023, 0, 0});
    };
    Window dock = window(raster::Rect{0, 0, 1024, 20}, false);
    setStrut(dock, 20);
    XMapWindow(peer, dock);
    Window menu = window(raster::Rect{100, 100, 200, 300}, true);
    Window bar = window(raster::Rect{0, 748, 1024, 768}, true);
    server.SetStrut(bar, {0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 1023});

    std::string error;
    auto connection = display::X11Connection::Open(error);
    ASSERT_TRUE(connection) << error;
    ASSERT_EQ(connection->WorkArea(), (raster::Rect{0, 20, 1024, 768}));
    connection->TakeDesktopChange();
    const Atom marker = server.Intern("_VANTREL_TEST_MARKER");
    // Hands the events that have come to the connection as the backend does, up to a change of
    // the root's marker property made after `change`; whether they were a desktop change.
    auto changes = [&](const std::function<void()>& change) {
        change();
        XChangeProperty(peer, server.Root(), marker, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
        XSync(peer, False);
        bool marked = false;
        x11test::WaitFor([&] {
            XEvent e;
            while (!marked && connection->NextEvent(e, true)) {
                if (e.xany.window == connection->Root())
                    connection->NoteRootEvent(e);
                else
                    connection->NoteForeignEvent(e);
                marked = e.type == PropertyNotify && e.xproperty.window == connection->Root() &&
                         e.xproperty.atom == marker;
            }
            return marked;
        });
        EXPECT_TRUE(marked) << "the marker did not come";
        const bool changed = connection->TakeDesktopChange();
        connection->WorkArea(); // looked at again, as the backend does after a change
        return changed;
    };
    struct Case {
        const char* What;
        std::function<void()> Change;
        bool Changes;
    };
    const Case cases[] = {
        {"another program's menu shows", [&] { XMapWindow(peer, menu); }, false},
        {"and goes", [&] { XUnmapWindow(peer, menu); }, false},
        {"the dock is renamed", [&] { XStoreName(peer, dock, "renamed"); }, false},
        {"the dock's strut changes", [&] { setStrut(dock, 25); }, true},
        {"an override-redirect bar with a strut shows", [&] { XMapWindow(peer, bar); }, true},
        {"the bar goes", [&] { XUnmapWindow(peer, bar); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(changes(c.Change), c.Changes);
    }
}

} // namespace
