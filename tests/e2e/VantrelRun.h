#pragma once
// The real vantrel binary as a user starts it: its own process, in a fresh working directory
// (where it keeps vantrel.ini), with its standard error kept for the test to read; and the
// looks at the screen that the end-to-end tests share.
#include "tests/support/X11TestServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <vector>

#ifndef VANTREL_BINARY
#error "VANTREL_BINARY names the program under test"
#endif

namespace e2e {

using x11test::TestServer;
using x11test::WaitFor;

// Outer size of the main window: a 161 x 104 client area in a 4-pixel dialog frame under a
// 20-pixel caption bar.
constexpr int FrameWidth = 4;
constexpr int CaptionHeight = 20;
constexpr int OuterWidth = 161 + 2 * FrameWidth;
constexpr int OuterHeight = 104 + 2 * FrameWidth + CaptionHeight;
// Where the client area starts inside the outer window.
constexpr int ClientLeft = FrameWidth;
constexpr int ClientTop = FrameWidth + CaptionHeight;
constexpr unsigned ButtonFace = 0xC0C0C0;
constexpr unsigned MenuColour = 0xFFFFFF;
constexpr const char* MainCaption = "Vantrel 2.0";
constexpr int MenuEntries = 7;

// The program's windows come and go while the tests look at them; a look at one just destroyed
// must read as "not there", not end the test process as Xlib's default handler would; nor may
// the loss of a server the test kills on purpose (the exit handler is set by TestServer::Kill).
inline const bool IgnoreGoneWindows = [] {
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    XSetIOErrorHandler([](::Display*) { return 0; });
    return true;
}();

class VantrelRun {
public:
    enum class Display { Inherit, Unset, Named };

    // Starts the binary. `display` Named sets DISPLAY to `name`; `settings`, when given, is
    // written as vantrel.ini into the working directory first.
    explicit VantrelRun(Display display = Display::Inherit, const std::string& name = "",
                        std::optional<std::string> settings = std::nullopt,
                        const std::vector<std::string>& arguments = {}) {
        char pattern[] = "/tmp/vantrel-e2e-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        FBase = pattern;
        std::filesystem::create_directory(WorkDir());
        if (settings) {
            std::ofstream out(SettingsPath(), std::ios::binary);
            out << *settings;
        }
        FStarted = std::chrono::steady_clock::now();
        FPid = fork();
        if (FPid == 0) {
            // Goes with a test process that dies before its destructors could stop it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (chdir(WorkDir().c_str()) != 0)
                _exit(126);
            int null = open("/dev/null", O_RDWR);
            int out = open(OutputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(ErrorPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(null, 0);
            dup2(out, 1);
            dup2(err, 2);
            if (display == Display::Unset)
                unsetenv("DISPLAY");
            else if (display == Display::Named)
                setenv("DISPLAY", name.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(VANTREL_BINARY)};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(VANTREL_BINARY, argv.data());
            _exit(127);
        }
    }

    ~VantrelRun() {
        if (FPid > 0 && !FStatus) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
        if (!FBase.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(FBase, ignored);
        }
    }

    VantrelRun(const VantrelRun&) = delete;
    VantrelRun& operator=(const VantrelRun&) = delete;

    bool Started() const { return FPid > 0; }
    pid_t Pid() const { return FPid; }
    std::string WorkDir() const { return FBase + "/run"; }
    std::string SettingsPath() const { return WorkDir() + "/vantrel.ini"; }
    std::chrono::steady_clock::time_point StartedAt() const { return FStarted; }

    // Whether the process has ended (reaps it once).
    bool Ended() {
        if (FStatus)
            return true;
        int status = 0;
        if (FPid > 0 && waitpid(FPid, &status, WNOHANG) == FPid)
            FStatus = status;
        return FStatus.has_value();
    }

    // Waits (with a generous limit against hanging) for the end; its exit code, or -1 for a
    // process still running or ended by a signal.
    int WaitForExit(int limitMs = 10000) {
        if (!WaitFor([&] { return Ended(); }, limitMs))
            return -1;
        return WIFEXITED(*FStatus) ? WEXITSTATUS(*FStatus) : -1;
    }

    // How it ended and what it said, for a failure message: a crash shows nothing on standard
    // error, so the exit code or signal comes first.
    std::string Outcome() const {
        std::string how = "still running";
        if (FStatus && WIFSIGNALED(*FStatus))
            how = std::string("ended by signal ") + std::to_string(WTERMSIG(*FStatus)) + " (" +
                  strsignal(WTERMSIG(*FStatus)) + ")";
        else if (FStatus)
            how = "ended with code " + std::to_string(WEXITSTATUS(*FStatus));
        return how + ": " + ErrorOutput();
    }

    std::string ErrorOutput() const { return Contents(ErrorPath()); }
    std::string Output() const { return Contents(OutputPath()); }

    // Every file the program left in its working directory.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(WorkDir(), ignored))
            names.insert(entry.path().filename().string());
        return names;
    }

private:
    std::string ErrorPath() const { return FBase + "/stderr.txt"; }
    std::string OutputPath() const { return FBase + "/stdout.txt"; }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string FBase;
    pid_t FPid = -1;
    std::optional<int> FStatus;
    std::chrono::steady_clock::time_point FStarted;
};

inline int CountOf(const std::vector<unsigned>& pixels, unsigned colour) {
    return int(std::count(pixels.begin(), pixels.end(), colour));
}

// The program's main window, once mapped and painted: the client background shows the window
// colour (the default one for a run without settings, or `colour`).
inline Window WaitForMainWindow(const TestServer& server, unsigned colour = ButtonFace,
                                int limitMs = 10000) {
    Window main = None;
    WaitFor(
        [&] {
            if (main == None)
                main = server.FindWindow(MainCaption);
            if (main == None || !server.Viewable(main))
                return false;
            raster::Rect outer = server.Geometry(main);
            // The window background left of the labels.
            auto background = server.Pixels(raster::Rect::FromSize(
                outer.Left + ClientLeft + 2, outer.Top + ClientTop + 50, 10, 10));
            return CountOf(background, colour) == 100;
        },
        limitMs);
    return main;
}

// Viewable override-redirect windows of a useful size on the root (menus, hints).
inline std::set<Window> PopupWindows(const TestServer& server) {
    std::set<Window> out;
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(server.Peer(), server.Root(), &root, &parent, &children, &count))
        return out;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(server.Peer(), children[i], &a) && a.override_redirect &&
            a.map_state == IsViewable && a.width > 1 && a.height > 1)
            out.insert(children[i]);
    }
    if (children)
        XFree(children);
    return out;
}

// The pop-up window that has appeared since `before`, or None after a generous limit.
inline Window WaitForNewPopup(const TestServer& server, const std::set<Window>& before) {
    Window found = None;
    WaitFor([&] {
        for (Window w : PopupWindows(server))
            if (!before.count(w))
                found = w;
        return found != None;
    });
    return found;
}

// Whether a pop-up shows as the menu does: its pixels white, apart from its border and the
// entries' text.
inline bool IsWhiteMenu(const TestServer& server, Window w) {
    auto pixels = server.Pixels(server.Geometry(w));
    return !pixels.empty() && CountOf(pixels, MenuColour) > int(pixels.size()) * 6 / 10;
}

// True once the pop-up menu shows on the screen.
inline bool ShowsWhiteMenu(const TestServer& server, Window menu) {
    return WaitFor([&] { return IsWhiteMenu(server, menu); });
}

// The middle of entry `index` of a pop-up menu of `MenuEntries` equal rows at `menu`.
inline raster::Point MenuEntryPoint(raster::Rect menu, int index) {
    return {menu.Left + menu.Width() / 2,
            menu.Top + menu.Height() * (2 * index + 1) / (2 * MenuEntries)};
}

inline raster::Point MenuEntryPoint(const TestServer& server, Window menu, int index) {
    return MenuEntryPoint(server.Geometry(menu), index);
}

// A menu at `r` (empty: none opened) that a click at `click` opened: a corner of it at the point
// (the top-left, or another where it turned to keep to the screen), and all of it on the
// 1024x768 screen.
inline testing::AssertionResult OpensAt(raster::Rect r, raster::Point click) {
    if (r.IsEmpty())
        return testing::AssertionFailure() << "no menu opened";
    auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
    const bool cornered = (near(r.Left, click.X) || near(r.Right, click.X)) &&
                          (near(r.Top, click.Y) || near(r.Bottom, click.Y));
    const bool onScreen = r.Left >= 0 && r.Top >= 0 && r.Right <= 1024 && r.Bottom <= 768;
    if (cornered && onScreen)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "clicked at " << click.X << ", " << click.Y << ", the menu at " << r.Left << ", "
           << r.Top << " - " << r.Right << ", " << r.Bottom;
}

// A rectangle for a failure message.
inline std::string Text(const raster::Rect& r) {
    return std::to_string(r.Left) + ", " + std::to_string(r.Top) + " - " + std::to_string(r.Right) +
           ", " + std::to_string(r.Bottom);
}

// Moves the pointer and waits until it is there; a move to where it already is never ends.
inline void MoveTo(const TestServer& server, raster::Point at) {
    server.Run({"xdotool", "mousemove", "--sync", std::to_string(at.X), std::to_string(at.Y)});
}

inline void Click(const TestServer& server, raster::Point at, int button) {
    server.Run({"xdotool", "mousemove", "--sync", std::to_string(at.X), std::to_string(at.Y),
                "click", std::to_string(button)});
}

inline void Key(const TestServer& server, const std::string& keys) {
    server.Run({"xdotool", "key", keys});
}

// Waits until keys typed now reach `window`: a key sent while the focus is still on its way back
// from a closed dialog would go nowhere. A manager's own bindings (Alt+F4 under openbox) act on
// the window it has made active, which it notes a moment after the focus moved.
inline bool WaitForFocus(const TestServer& server, Window window) {
    return WaitFor([&] {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(server.Peer(), &focus, &revert);
        auto active =
            server.Cardinals(server.Root(), server.Intern("_NET_ACTIVE_WINDOW"), XA_WINDOW);
        return (focus == window || focus == PointerRoot) &&
               (active.empty() || Window(active[0]) == window);
    });
}

inline bool HaveTools() {
    return x11test::HaveProgram("Xvfb") && x11test::HaveProgram("xdotool");
}

// Skips a test where the tools are missing, and fails it when its private server did not start.
#define REQUIRE_SERVER(server)                                                                     \
    if (!e2e::HaveTools())                                                                         \
        GTEST_SKIP() << "Xvfb or xdotool is not available";                                        \
    ASSERT_TRUE((server).Ready()) << "the private X server (and manager) did not start"

// A point of a window, relative to its outer top-left.
inline raster::Point At(const TestServer& server, Window window, int x, int y) {
    raster::Rect r = server.Geometry(window);
    return {r.Left + x, r.Top + y};
}

// Opens the pop-up menu with the right button at `where`; None if no menu shows.
inline Window OpenMenu(const TestServer& server, raster::Point where) {
    auto before = PopupWindows(server);
    Click(server, where, 3);
    // The new pop-up that is white: a hint may show first where the pointer rests on the window.
    Window menu = None;
    WaitFor([&] {
        for (Window w : PopupWindows(server))
            if (!before.count(w) && IsWhiteMenu(server, w))
                menu = w;
        return menu != None;
    });
    return menu;
}

// Where the tests right-click the main window: its background, left of the labels.
inline raster::Point MenuSpot(const TestServer& server, Window main) {
    return At(server, main, ClientLeft + 8, ClientTop + 60);
}

// Right-clicks the main window's background and picks entry `entry` of the menu that opens;
// false when no menu opened.
inline bool Choose(const TestServer& server, Window main, int entry) {
    Window menu = OpenMenu(server, MenuSpot(server, main));
    if (menu == None)
        return false;
    Click(server, MenuEntryPoint(server, menu, entry), 1);
    return true;
}

// Whether the manager lists `atom` in _NET_SUPPORTED.
inline bool Supports(const TestServer& server, const char* atom) {
    auto supported = server.Cardinals(server.Root(), server.Intern("_NET_SUPPORTED"), XA_ATOM);
    return std::find(supported.begin(), supported.end(), server.Intern(atom)) != supported.end();
}

// The window the manager names active; None where it names none.
inline Window ActiveWindow(const TestServer& server) {
    auto w = server.Cardinals(server.Root(), server.Intern("_NET_ACTIVE_WINDOW"), XA_WINDOW);
    return w.empty() ? Window(None) : Window(w[0]);
}

// Whether the window's _NET_WM_STATE holds the state named `state`.
inline bool HasState(const TestServer& server, Window w, const char* state) {
    auto states = server.Cardinals(w, server.Intern("_NET_WM_STATE"), XA_ATOM);
    return std::find(states.begin(), states.end(), server.Intern(state)) != states.end();
}

// Activates a window as a user would: through the manager where it knows activation (as a
// pager or task bar asks), else by a raise and the focus, as a click does.
inline void Activate(const TestServer& server, Window w) {
    if (Supports(server, "_NET_ACTIVE_WINDOW")) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = server.Intern("_NET_ACTIVE_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2; // as a pager asks
        XSendEvent(server.Peer(), server.Root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        XRaiseWindow(server.Peer(), w);
        XSetInputFocus(server.Peer(), w, RevertToParent, CurrentTime);
    }
    XSync(server.Peer(), False);
}

} // namespace e2e
