// The focus under a window manager that maps windows without focusing them and offers no
// _NET_ACTIVE_WINDOW: the backend sets the focus itself, but only once the window can take it.
#include "tests/support/X11Fixture.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

using display::SurfaceKind;
using x11test::TestServer;
using x11test::WaitFor;
using x11test::X11Fixture;

namespace {

// A manager of the plainest kind: it puts each window into a frame of its own and maps the window
// at once, its frame only when told to, and never sets the focus.
class FramingManager {
public:
    explicit FramingManager(const TestServer& server) {
        FDisplay = XOpenDisplay(server.Name().c_str());
        if (!FDisplay)
            return;
        x11test::ActAsManager(FDisplay);
        Window root = DefaultRootWindow(FDisplay);
        Atom supported[] = {XInternAtom(FDisplay, "_NET_WM_STATE", False),
                            XInternAtom(FDisplay, "_NET_WM_STATE_ABOVE", False)};
        XChangeProperty(FDisplay, root, XInternAtom(FDisplay, "_NET_SUPPORTED", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(supported), 2);
        XSync(FDisplay, False);
    }
    ~FramingManager() {
        if (FDisplay)
            XCloseDisplay(FDisplay);
    }
    bool Ready() const { return FDisplay != nullptr; }

    // Carries out what the clients asked for so far.
    void Serve() {
        while (XPending(FDisplay)) {
            XEvent e;
            XNextEvent(FDisplay, &e);
            if (e.type == MapRequest) {
                Window client = e.xmaprequest.window;
                XWindowAttributes a{};
                XGetWindowAttributes(FDisplay, client, &a);
                Window frame = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), a.x, a.y,
                                                   unsigned(a.width), unsigned(a.height), 0, 0, 0);
                XReparentWindow(FDisplay, client, frame, 0, 0);
                XMapWindow(FDisplay, client);
                FFrames.push_back(frame);
            } else if (e.type == ConfigureRequest) {
                XWindowChanges c{};
                c.x = e.xconfigurerequest.x;
                c.y = e.xconfigurerequest.y;
                c.width = e.xconfigurerequest.width;
                c.height = e.xconfigurerequest.height;
                XConfigureWindow(FDisplay, e.xconfigurerequest.window,
                                 unsigned(e.xconfigurerequest.value_mask) &
                                     (CWX | CWY | CWWidth | CWHeight),
                                 &c);
            }
        }
        XSync(FDisplay, False);
    }
    void MapFrames() {
        for (Window frame : FFrames)
            XMapWindow(FDisplay, frame);
        XSync(FDisplay, False);
    }
    bool Framed() const { return !FFrames.empty(); }

private:
    Display* FDisplay = nullptr;
    std::vector<Window> FFrames;
};

// Standard error into a file while it lives.
class CapturedErrors {
public:
    CapturedErrors() {
        char pattern[] = "/tmp/vantrel-stderr-XXXXXX";
        int fd = mkstemp(pattern);
        FPath = pattern;
        std::fflush(stderr);
        FSaved = dup(2);
        dup2(fd, 2);
        close(fd);
    }
    ~CapturedErrors() {
        Restore();
        unlink(FPath.c_str());
    }
    std::string Text() {
        Restore();
        std::ifstream in(FPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Restore() {
        if (FSaved < 0)
            return;
        std::fflush(stderr);
        dup2(FSaved, 2);
        close(FSaved);
        FSaved = -1;
    }
    std::string FPath;
    int FSaved = -1;
};

TEST(X11Focus, ComesWhenTheWindowCanTakeItAndNoRefusalIsPrinted) {
    X11Fixture f({.Connect = false});
    X11_REQUIRE_SERVER(f);
    TestServer& server = f.Server;
    FramingManager manager(server);
    ASSERT_TRUE(manager.Ready());
    CapturedErrors errors;
    ASSERT_TRUE(f.Connect()) << f.Error;
    auto& backend = f.Backend;
    auto pump = [&](const std::function<bool()>& done, int limitMs = 5000) {
        return WaitFor(
            [&] {
                manager.Serve();
                backend->Wait(backend->Now());
                return done();
            },
            limitMs);
    };
    // As the window layer shows a window: mapped and activated at once.
    auto id = backend->CreateSurface(
        {SurfaceKind::Normal, raster::Rect::FromSize(50, 50, 120, 90), 0, "focus", "Vantrel"});
    raster::Surface pixels(120, 90, 0x00FF00);
    backend->Present(id, pixels, pixels.Bounds());
    backend->ShowSurface(id);
    backend->ActivateSurface(id);
    ASSERT_TRUE(pump([&] { return manager.Framed(); }));
    // Mapped in a frame still unmapped: not viewable yet, so the focus must wait. The backend
    // gets time to see the map and any error its requests met.
    pump([] { return false; }, 500);
    EXPECT_EQ(backend->ActiveSurface(), 0u);

    manager.MapFrames();
    EXPECT_TRUE(pump([&] { return backend->ActiveSurface() == id; }))
        << "the focus did not come once the window could take it";
    backend.reset();
    std::string said = errors.Text();
    EXPECT_EQ(said.find("X error"), std::string::npos) << said;
}

// A menu whose grab another client refuses says so once while it is open, however often a
// closing submenu hands the grab back to it; a button held over another program's window (which
// grabs the pointer for that window until it is let go) is no cause to say anything.
TEST(X11Focus, ARefusedGrabIsToldOncePerOpening) {
    struct Case {
        const char* Name;
        bool ButtonHeld; // else the other client holds an active grab
        int LinesPerOpening;
    };
    const Case cases[] = {{"another program's grab", false, 1},
                          {"a button held over another window", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        X11Fixture f({.Tools = {"xdotool"}});
        X11_REQUIRE_BACKEND(f);
        TestServer& server = f.Server;
        CapturedErrors errors;
        if (c.ButtonHeld) {
            Window other =
                server.CreateForeignWindow(raster::Rect::FromSize(600, 400, 100, 100), "other");
            XSelectInput(server.Peer(), other, ButtonPressMask | ButtonReleaseMask);
            XSync(server.Peer(), False);
            server.Run({"xdotool", "mousemove", "--sync", "650", "450", "mousedown", "1"});
            ASSERT_TRUE(WaitFor([&] {
                Window root = None, child = None;
                int rx = 0, ry = 0, x = 0, y = 0;
                unsigned state = 0;
                XQueryPointer(server.Peer(), server.Root(), &root, &child, &rx, &ry, &x, &y,
                              &state);
                return (state & Button1Mask) != 0;
            }));
        } else {
            ASSERT_EQ(XGrabPointer(server.Peer(), server.Root(), False, ButtonPressMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
                      GrabSuccess);
            XSync(server.Peer(), False);
        }
        auto& backend = f.Backend;
        auto menu = backend->CreateSurface(
            {SurfaceKind::PopupMenu, raster::Rect::FromSize(100, 100, 80, 60), 0, "menu", ""});
        auto submenu = backend->CreateSurface(
            {SurfaceKind::PopupMenu, raster::Rect::FromSize(180, 100, 80, 60), 0, "submenu", ""});
        constexpr int Openings = 2;
        for (int opening = 0; opening < Openings; ++opening) {
            backend->ShowSurface(menu);
            for (int i = 0; i < 10; ++i) {
                backend->ShowSurface(submenu);
                f.Sync();
                backend->HideSurface(submenu);
                f.Sync();
            }
            backend->HideSurface(menu);
            f.Sync();
        }
        if (c.ButtonHeld)
            server.Run({"xdotool", "mouseup", "1"});
        backend.reset();
        const std::string said = errors.Text();
        int lines = 0;
        for (std::size_t at = said.find("could not grab the pointer"); at != std::string::npos;
             at = said.find("could not grab the pointer", at + 1))
            ++lines;
        EXPECT_EQ(lines, Openings * c.LinesPerOpening) << said;
    }
}

} // namespace
