#pragma once
// A private X server for one test: Xvfb on a display number it picks itself (-displayfd),
// optionally openbox on it, a second connection to look at the screen with, and the external
// tools (xdotool) run against it. Never the developer's display: DISPLAY is set to ours.
#include "platform/display/Backend.h"

#include <gtest/gtest.h> // before Xlib, whose macros (None, Bool) would break it

namespace x11test {
// X.h defines Expose as a macro; name the event type before it is included.
constexpr display::InputEvent::Type ExposeEvent = display::InputEvent::Type::Expose;
} // namespace x11test

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace x11test {

// For a test's own stand-in window manager on `dpy`: takes the root's redirection and says it
// manages the screen, with the check window a manager publishes.
inline void ActAsManager(Display* dpy) {
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureRedirectMask | SubstructureNotifyMask);
    Window check = XCreateSimpleWindow(dpy, root, -10, -10, 1, 1, 0, 0, 0);
    Atom checkAtom = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    for (Window w : {root, check})
        XChangeProperty(dpy, w, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&check), 1);
    XSync(dpy, False);
}

inline bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Starts a program with stdout and stderr sent to /dev/null; returns its pid. It goes with a
// test process that is killed (by the test runner's time limit, say), so that no server or
// manager is left running.
inline pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// A display number no server on this machine uses (no lock file, no socket).
inline std::string UnusedDisplay() {
    for (int n = 150; n < 1000; ++n) {
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(lock.c_str(), F_OK) != 0 && access(socket.c_str(), F_OK) != 0)
            return ":" + std::to_string(n);
    }
    return ":999";
}

// Polls `done` until it holds or a generous limit passes; the limit only keeps a broken test
// from hanging, it asserts nothing about speed.
inline bool WaitFor(const std::function<bool()>& done, int limitMs = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Whether `w` (whose VisibilityChangeMask the caller selected on `dpy`) was covered, wholly or in
// part, since the last look: takes its visibility events.
inline bool WasCovered(Display* dpy, Window w) {
    bool covered = false;
    XEvent e;
    while (XCheckTypedWindowEvent(dpy, w, VisibilityNotify, &e))
        covered = covered || e.xvisibility.state != VisibilityUnobscured;
    return covered;
}

// Polls until `holds` has held for `steadyMs` on end, or a generous limit passes: a state that
// others (a manager, the program) may still be changing is judged once it has settled.
inline bool Settles(const std::function<bool()>& holds, int steadyMs = 300, int limitMs = 5000) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(limitMs);
    std::optional<Clock::time_point> since;
    for (;;) {
        const auto now = Clock::now();
        if (!holds())
            since.reset();
        else if (!since)
            since = now;
        else if (now - *since >= std::chrono::milliseconds(steadyMs))
            return true;
        if (now > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Waits for a child to end, at most `limitMs`; one that is still running then is killed, so
// that a stuck tool or server fails the test instead of hanging it. Returns the exit code, or
// -1 for a child that had to be killed or ended by a signal.
inline int Reap(pid_t pid, int limitMs = 30000) {
    if (pid <= 0)
        return -1;
    int status = 0;
    pid_t reaped = 0;
    WaitFor([&] { return (reaped = waitpid(pid, &status, WNOHANG)) != 0; }, limitMs);
    if (reaped < 0)
        return -1; // not ours to wait for (any more): never kill a number that may be reused
    if (reaped == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts an X server (`program`, then -displayfd, then `options`) on a display number it picks
// itself; returns that display (":N"), or "" for one that did not start. `pid` is its process,
// to stop with the test.
inline std::string StartServer(const std::vector<std::string>& program,
                               const std::vector<std::string>& options, pid_t& pid) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::vector<std::string> args = program;
    args.insert(args.end(), {"-displayfd", std::to_string(fds[1])});
    args.insert(args.end(), options.begin(), options.end());
    pid = Spawn(args, fds[1]);
    close(fds[1]);
    // The server writes its display number when it is ready; one that never gets there must not
    // hang the test.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c;
    while (poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    return number.empty() ? std::string() : ":" + number;
}

class TestServer {
public:
    // `depth` of the screen; `windowManager` starts openbox (or the `manager` command line) and
    // waits until it manages the screen. `serverOptions` go to Xvfb as they are (such as -cc for
    // the default visual class); `launcher` comes before it (such as setpriv, to run it as
    // another user).
    explicit TestServer(int depth = 24, bool windowManager = false,
                        std::vector<std::string> serverOptions = {},
                        std::vector<std::string> launcher = {},
                        std::vector<std::string> manager = {}) {
        if (!HaveProgram("Xvfb"))
            return;
        launcher.push_back("Xvfb");
        std::vector<std::string> options = {"-screen",   "0",   "1024x768x" + std::to_string(depth),
                                            "-nolisten", "tcp", "-noreset"};
        options.insert(options.end(), serverOptions.begin(), serverOptions.end());
        FName = StartServer(launcher, options, FServer);
        if (FName.empty())
            return;
        setenv("DISPLAY", FName.c_str(), 1);
        FPeer = XOpenDisplay(FName.c_str());
        if (!FPeer)
            return;
        if (windowManager) {
            if (manager.empty())
                manager = {"openbox", "--sm-disable"};
            if (!HaveProgram(manager[0]))
                return;
            if (!StartManager(manager))
                return;
        }
        FReady = true;
    }

    ~TestServer() {
        if (FPeer)
            XCloseDisplay(FPeer);
        StopProcess(FWm);
        StopProcess(FServer);
    }

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool Ready() const { return FReady; }
    const std::string& Name() const { return FName; }
    pid_t Manager() const { return FWm; } // -1 without one

    // Starts a window manager on the server (one more than the constructor's, or the first, once
    // the server is set up as the test needs) and waits until it manages the screen; it ends with
    // the server. False when it does not get there.
    bool StartManager(const std::vector<std::string>& command) {
        FWm = Spawn(command);
        // A manager shows itself by taking the root's redirection (twm and evilwm publish no
        // _NET_SUPPORTING_WM_CHECK); those that publish the check set it early in their start.
        Atom check = XInternAtom(FPeer, "_NET_SUPPORTING_WM_CHECK", False);
        if (!WaitFor(
                [&] { return !Cardinals(Root(), check, XA_WINDOW).empty() || RedirectTaken(); },
                15000))
            return false;
        // The check window comes early in a manager's start (openbox's), and map requests made
        // before it has finished starting are dropped; a probe window that it maps shows it
        // manages.
        for (int attempt = 0; attempt < 20; ++attempt) {
            Window probe = CreateForeignWindow(raster::Rect::FromSize(0, 0, 10, 10), "probe");
            const bool managing = WaitFor([&] { return Viewable(probe); }, 500);
            XDestroyWindow(FPeer, probe);
            XSync(FPeer, False);
            if (managing)
                return true;
        }
        return false;
    }
    Display* Peer() const { return FPeer; }
    Window Root() const { return DefaultRootWindow(FPeer); }
    Atom Intern(const char* name) const { return XInternAtom(FPeer, name, False); }

    // Kills the server while clients are connected, as a crash would.
    void Kill() {
        if (FPeer) {
            // Our own peer connection goes down too; it must not end the test process.
            XSetIOErrorExitHandler(
                FPeer, [](Display*, void*) {}, nullptr);
        }
        StopProcess(FWm);
        StopProcess(FServer, SIGKILL);
    }

    // Runs a tool against this display and waits for it; returns its exit status.
    int Run(std::vector<std::string> args) const { return Reap(Spawn(args)); }

    std::vector<unsigned long> Cardinals(Window w, Atom property, Atom type) const {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> out;
        if (XGetWindowProperty(FPeer, w, property, 0, 1 << 20, False, type, &actual, &format,
                               &count, &after, &data) == Success &&
            actual == type && format == 32 && data) {
            auto* items = reinterpret_cast<unsigned long*>(data);
            out.assign(items, items + count);
        }
        if (data)
            XFree(data);
        return out;
    }

    // A text property as its bytes, with the type it was stored as.
    std::string Text(Window w, const char* property, Atom* typeOut = nullptr) const {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string out;
        if (XGetWindowProperty(FPeer, w, Intern(property), 0, 1 << 16, False, AnyPropertyType,
                               &actual, &format, &count, &after, &data) == Success &&
            format == 8 && data)
            out.assign(reinterpret_cast<char*>(data), count);
        if (data)
            XFree(data);
        if (typeOut)
            *typeOut = actual;
        return out;
    }

    // The client window named `name` (WM_NAME), wherever a manager has put it; None if absent.
    Window FindWindow(const std::string& name) const { return Search(Root(), name); }

    // How many viewable windows are named `name`, wherever a manager has put them.
    int CountViewable(const std::string& name) const { return CountViewable(Root(), name); }

    bool WaitForWindow(const std::string& name, Window& out) const {
        return WaitFor([&] { return (out = FindWindow(name)) != None; });
    }

    // The window's top-left on the screen and its size.
    raster::Rect Geometry(Window w) const {
        Window root = None, child = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(FPeer, w, &root, &x, &y, &width, &height, &border, &depth);
        XTranslateCoordinates(FPeer, w, Root(), 0, 0, &x, &y, &child);
        return raster::Rect::FromSize(x, y, int(width), int(height));
    }

    // Whether another client (a window manager) redirects the root's map requests. Read from
    // the root's event masks: taking the redirect to try would, for that moment, refuse it to a
    // manager that is starting (twm then gives up).
    bool RedirectTaken() const {
        XWindowAttributes a{};
        return XGetWindowAttributes(FPeer, Root(), &a) &&
               (a.all_event_masks & SubstructureRedirectMask) != 0;
    }

    // A panel of another program: a dock reserving `strut` (left, right, top, bottom, then the
    // spans along each edge) at `r`, mapped.
    Window CreateDock(raster::Rect r, const std::vector<long>& strut) const {
        Window dock = XCreateSimpleWindow(FPeer, Root(), r.Left, r.Top, unsigned(r.Width()),
                                          unsigned(r.Height()), 0, 0, 0x404040);
        Atom type = Intern("_NET_WM_WINDOW_TYPE_DOCK");
        XChangeProperty(FPeer, dock, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&type), 1);
        SetStrut(dock, strut);
        XMapWindow(FPeer, dock);
        XSync(FPeer, False);
        return dock;
    }

    // Sets the window's _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the spans along
    // each edge (12 items).
    void SetStrut(Window w, const std::vector<long>& strut) const {
        XChangeProperty(FPeer, w, Intern("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(strut.data()), int(strut.size()));
        XSync(FPeer, False);
    }

    // The root's child that holds `w`: a manager's frame, or the window itself; None if gone.
    Window TopLevel(Window w) const {
        for (int depth = 0; depth < 8; ++depth) {
            Window root = None, parent = None, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(FPeer, w, &root, &parent, &children, &count))
                return None;
            if (children)
                XFree(children);
            if (parent == root || parent == None)
                return w;
            w = parent;
        }
        return w;
    }

    // What the screen shows of `w`: its top-level's rectangle with its border.
    raster::Rect OuterRect(Window w) const {
        Window root = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(FPeer, TopLevel(w), &root, &x, &y, &width, &height, &border, &depth))
            return {};
        return raster::Rect::FromSize(x, y, int(width + 2 * border), int(height + 2 * border));
    }

    // Whether `upper`'s top-level lies above `lower`'s among the root's children.
    bool StackedAbove(Window upper, Window lower) const {
        const Window a = TopLevel(upper), b = TopLevel(lower);
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(FPeer, Root(), &root, &parent, &children, &count))
            return false;
        int at = -1, bt = -1;
        for (unsigned i = 0; i < count; ++i) {
            at = children[i] == a ? int(i) : at;
            bt = children[i] == b ? int(i) : bt;
        }
        if (children)
            XFree(children);
        return at >= 0 && bt >= 0 && at > bt;
    }

    bool Viewable(Window w) const {
        XWindowAttributes a{};
        return XGetWindowAttributes(FPeer, w, &a) && a.map_state == IsViewable;
    }

    // The names of the root's children that have one, bottom to top.
    std::vector<std::string> StackingNames() const {
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        std::vector<std::string> names;
        if (!XQueryTree(FPeer, Root(), &root, &parent, &children, &count))
            return names;
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(FPeer, children[i], &name) && name) {
                names.push_back(name);
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return names;
    }

    // Screen pixels as 0xRRGGBB.
    std::vector<unsigned> Pixels(raster::Rect r) const {
        std::vector<unsigned> out;
        XImage* image = XGetImage(FPeer, Root(), r.Left, r.Top, unsigned(r.Width()),
                                  unsigned(r.Height()), AllPlanes, ZPixmap);
        if (!image)
            return out;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                out.push_back(unsigned(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
        return out;
    }

    // A plain window of another program, mapped at `r`.
    Window CreateForeignWindow(raster::Rect r, const char* name) const {
        Window w = XCreateSimpleWindow(FPeer, Root(), r.Left, r.Top, unsigned(r.Width()),
                                       unsigned(r.Height()), 0, 0, 0x123456);
        XStoreName(FPeer, w, name);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = r.Left;
        hints.y = r.Top;
        hints.width = r.Width();
        hints.height = r.Height();
        XSetWMNormalHints(FPeer, w, &hints);
        XMapRaised(FPeer, w);
        XSync(FPeer, False);
        return w;
    }

private:
    int CountViewable(Window w, const std::string& name) const {
        int count = 0;
        char* found = nullptr;
        if (XFetchName(FPeer, w, &found) && found) {
            count += name == found && Viewable(w);
            XFree(found);
        }
        Window root = None, parent = None, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(FPeer, w, &root, &parent, &children, &n)) {
            for (unsigned i = 0; i < n; ++i)
                count += CountViewable(children[i], name);
            if (children)
                XFree(children);
        }
        return count;
    }

    Window Search(Window w, const std::string& name) const {
        char* found = nullptr;
        if (XFetchName(FPeer, w, &found) && found) {
            bool same = name == found;
            XFree(found);
            if (same)
                return w;
        }
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        Window result = None;
        if (XQueryTree(FPeer, w, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && result == None; ++i)
                result = Search(children[i], name);
            if (children)
                XFree(children);
        }
        return result;
    }

    static void StopProcess(pid_t& pid, int signal = SIGTERM) {
        if (pid <= 0)
            return;
        kill(pid, signal);
        Reap(pid, 5000);
        pid = -1;
    }

    pid_t FServer = -1;
    pid_t FWm = -1;
    std::string FName;
    Display* FPeer = nullptr;
    bool FReady = false;
};

// What the server has carried out on one window, as another client hears of it: configure
// requests (told to every listener while no manager redirects them) and writes of the manager's
// size hints. Take() counts what has come since the last Take; whatever a request of the
// backend's that has been answered since did has come by then.
class RequestCounter {
public:
    struct Counts {
        int Configures = 0;
        int HintWrites = 0;
    };
    RequestCounter(const TestServer& server, Window window) : FServer(server), FWindow(window) {
        XSelectInput(FServer.Peer(), FWindow, StructureNotifyMask | PropertyChangeMask);
        XSync(FServer.Peer(), False);
    }
    Counts Take() {
        XSync(FServer.Peer(), False);
        Counts counts;
        XEvent e;
        while (XCheckWindowEvent(FServer.Peer(), FWindow, StructureNotifyMask | PropertyChangeMask,
                                 &e)) {
            counts.Configures += e.type == ConfigureNotify;
            counts.HintWrites += e.type == PropertyNotify && e.xproperty.atom == XA_WM_NORMAL_HINTS;
        }
        return counts;
    }

private:
    const TestServer& FServer;
    Window FWindow;
};

// A surface's pixels in the order and form TestServer::Pixels reads the screen.
inline std::vector<unsigned> PixelsOf(const raster::Surface& s) {
    std::vector<unsigned> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            out.push_back(s.At(x, y));
    return out;
}

// Collects a backend's events until `done` holds for what has arrived (or a generous limit).
inline std::vector<display::InputEvent>
Collect(display::Backend& backend,
        const std::function<bool(const std::vector<display::InputEvent>&)>& done,
        int limitMs = 5000) {
    std::vector<display::InputEvent> all;
    display::Millis until = backend.Now() + limitMs;
    while (!done(all) && backend.Now() < until) {
        for (auto& e : backend.Wait(std::min(until, backend.Now() + 50)))
            all.push_back(std::move(e));
    }
    return all;
}

// The first event of `type` (of surface `id`, where one is named); nullptr when none came.
inline const display::InputEvent* Find(const std::vector<display::InputEvent>& events,
                                       display::InputEvent::Type type, display::SurfaceId id = 0) {
    for (const auto& e : events)
        if (e.EventType == type && (id == 0 || e.Surface == id))
            return &e;
    return nullptr;
}

inline bool Has(const std::vector<display::InputEvent>& events, display::InputEvent::Type type,
                display::SurfaceId id = 0) {
    return Find(events, type, id) != nullptr;
}

} // namespace x11test
