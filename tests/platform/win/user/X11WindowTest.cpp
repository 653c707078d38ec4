// The window layer on a real X server (a private Xvfb): the first frame is complete on the
// screen, input reaches the window procedure, the caption drags the window and Alt+F4 closes
// it. Skipped where Xvfb or xdotool is missing.
#include "tests/support/X11Fixture.h"

#include "platform/host/FakeMachine.h"
#include "platform/raster/Font.h"
#include "platform/win/Startup.h"
#include "platform/win/Windows.h"
#include "testing/LoopDriver.h"

#include <functional>
#include <thread>
#include <vector>

namespace {

std::vector<std::pair<UINT, LPARAM>>& Seen() {
    static std::vector<std::pair<UINT, LPARAM>> seen;
    return seen;
}

LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN || m == WM_NCLBUTTONDOWN || m == WM_KEYDOWN || m == WM_CLOSE ||
        m == WM_MOVE)
        Seen().emplace_back(m, l);
    return DefWindowProc(h, m, w, l);
}

bool SeenMessage(UINT m) {
    for (const auto& [message, l] : Seen())
        if (message == m)
            return true;
    return false;
}

class X11WindowTest : public ::testing::Test {
public:
    explicit X11WindowTest(bool windowManager = false)
        : X11({.WindowManager = windowManager, .Tools = {"xdotool"}}) {}

    void SetUp() override {
        X11_REQUIRE_BACKEND(X11);
        win::SystemConfig config;
        config.Backend = std::move(X11.Backend);
        config.Machine = std::make_unique<host::FakeMachine>();
        config.Fonts = raster::CreateFixedEngine();
        win::Startup(std::move(config));
        Seen().clear();
        WNDCLASS wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "X11Recorder";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_BTNFACE + 1));
        RegisterClass(&wc);
        Window = CreateWindowEx(0, "X11Recorder", "Vantrel X11", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                100, 80, 240, 160, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(Window, nullptr);
        ShowWindow(Window, SW_SHOW);
        ASSERT_TRUE(Server.WaitForWindow("Vantrel X11", XWindow));
        // Shown, and where we think it is (a manager may have placed it elsewhere).
        ASSERT_TRUE(PumpUntil([&] {
            RECT r{};
            GetWindowRect(Window, &r);
            return Server.Viewable(XWindow) &&
                   Server.Geometry(XWindow) == raster::Rect{r.left, r.top, r.right, r.bottom};
        }));
    }
    void TearDown() override {
        if (win::IsRunning())
            win::Shutdown();
    }

    // Dispatches what the server sends until `done` holds (a generous bound keeps a broken
    // test from hanging; it asserts nothing about speed).
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
        return x11test::WaitFor(
            [&] {
                win::PumpPending();
                return done();
            },
            limitMs);
    }
    unsigned PixelAt(int x, int y) const {
        auto p = Server.Pixels(raster::Rect::FromSize(x, y, 1, 1));
        return p.empty() ? 0xDEADBEEF : p[0];
    }
    void Tool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        Server.Run(args);
    }

    x11test::X11Fixture X11;
    x11test::TestServer& Server = X11.Server;
    HWND Window = nullptr;
    ::Window XWindow = None;
};

TEST_F(X11WindowTest, TheFirstFrameOnTheScreenIsComplete) {
    struct Probe {
        const char* What;
        int X, Y;
        unsigned Expected;
    } probes[] = {
        {"outer frame", 100, 150, 0x000000},
        {"active caption", 100 + 230, 80 + 8, 0x000080},
        {"client", 100 + 120, 80 + 100, 0xC0C0C0},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(PumpUntil([&] { return PixelAt(p.X, p.Y) == p.Expected; }))
            << p.What << ": " << std::hex << PixelAt(p.X, p.Y);
}

TEST_F(X11WindowTest, AClickReachesTheWindowInClientCoordinates) {
    Tool({"mousemove", "150", "140", "click", "1"});
    ASSERT_TRUE(PumpUntil([] { return SeenMessage(WM_LBUTTONDOWN); }));
    for (const auto& [m, l] : Seen())
        if (m == WM_LBUTTONDOWN) {
            EXPECT_EQ(GET_X_LPARAM(l), 150 - 104);
            EXPECT_EQ(GET_Y_LPARAM(l), 140 - 104);
        }
}

TEST_F(X11WindowTest, DraggingTheCaptionMovesTheWindow) {
    Tool({"mousemove", "200", "90", "mousedown", "1"});
    Tool({"mousemove", "230", "120"});
    Tool({"mousemove", "260", "150", "mouseup", "1"});
    RECT r{};
    EXPECT_TRUE(PumpUntil([&] {
        GetWindowRect(Window, &r);
        return r.left == 160 && r.top == 140 && GetCapture() == nullptr;
    })) << r.left
        << "," << r.top;
    EXPECT_TRUE(PumpUntil([&] { return PixelAt(160 + 230, 140 + 8) == 0x000080; }))
        << "the caption is shown where the window went";
}

// A command that sets the top, then the left (as "Unten rechts" does) moves the window once on
// the wire: the moves of one turn go out together when the pump waits.
TEST_F(X11WindowTest, TopThenLeftIsOneMoveOnTheServer) {
    x11test::RequestCounter requests(Server, XWindow);
    const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(Window, nullptr, 100, 500, 0, 0, flags);
    SetWindowPos(Window, nullptr, 700, 500, 0, 0, flags);
    EXPECT_TRUE(PumpUntil([&] { return Server.Geometry(XWindow).Left == 700; }));
    EXPECT_EQ(Server.Geometry(XWindow), raster::Rect::FromSize(700, 500, 240, 160));
    EXPECT_EQ(requests.Take().Configures, 1);
}

// Under a window manager the manager moves the window; its new place still reaches us.
class X11ManagedWindowTest : public X11WindowTest {
public:
    X11ManagedWindowTest() : X11WindowTest(true) {}
};

TEST_F(X11ManagedWindowTest, DraggingTheCaptionMovesTheWindow) {
    // The manager takes the pointer when it gets to our request, which we cannot see from
    // here; a drag it missed is tried again from where the window is then.
    bool moved = false;
    RECT before{}, r{};
    for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
        Seen().clear();
        GetWindowRect(Window, &before);
        int x = before.left + 100, y = before.top + 10;
        Tool({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
        ASSERT_TRUE(PumpUntil([&] { return SeenMessage(WM_NCLBUTTONDOWN); }));
        PumpUntil([] { return false; }, 300);
        Tool({"mousemove", std::to_string(x + 30), std::to_string(y + 30)});
        Tool({"mousemove", std::to_string(x + 60), std::to_string(y + 60), "mouseup", "1"});
        moved = PumpUntil(
            [&] {
                GetWindowRect(Window, &r);
                return r.left == before.left + 60 && r.top == before.top + 60;
            },
            2000);
    }
    EXPECT_TRUE(moved) << r.left << "," << r.top << " from " << before.left << "," << before.top;
    EXPECT_TRUE(SeenMessage(WM_MOVE));
}

TEST_F(X11WindowTest, AltF4ClosesTheWindow) {
    Tool({"key", "alt+F4"});
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(Window); }));
    EXPECT_TRUE(SeenMessage(WM_CLOSE));
}

} // namespace
