#pragma once
// A headless window system per test, and a window class that logs the messages it gets. A test
// can give one window a behaviour of its own (what it does with a message before the default).
#include "tests/support/HeadlessFixture.h"

#include "testing/LoopDriver.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Logged {
    HWND Hwnd = nullptr;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

class UserFixture : public testsupport::HeadlessFixture {
public:
    static constexpr const char* LogClass = "Logger";      // white erase brush
    static constexpr const char* BareClass = "BareLogger"; // no erase brush
    static constexpr COLORREF Background = RGB(255, 255, 255);

    // What a window does with a message before (or instead of) the default; return a value to
    // answer it without DefWindowProc.
    using Behaviour = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    void SetUp() override { Start(); }
    void TearDown() override {
        Stop();
        Behaviours().clear();
    }

    // Starts the window system and registers the logging classes.
    void Start(const testsupport::HeadlessSetup& setup = {}) {
        HeadlessFixture::Start(setup);
        Log().clear();
        Behaviours().clear();
        WNDCLASS wc;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = LogClass;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        ASSERT_TRUE(RegisterClass(&wc));
        wc.lpszClassName = BareClass;
        wc.hbrBackground = nullptr;
        ASSERT_TRUE(RegisterClass(&wc));
    }

    // A top-level window; not shown unless `show`.
    HWND TopLevel(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                  DWORD exStyle = 0, const char* title = "Fenster", bool show = true) {
        HWND hwnd = CreateWindowEx(exStyle, LogClass, title, style, x, y, w, h, nullptr, nullptr,
                                   nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        if (show)
            ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    }
    HWND Child(HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
               const char* cls = LogClass) {
        HWND hwnd =
            CreateWindowEx(0, cls, "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr);
        return hwnd;
    }

    // Dispatches what is pending; time stands still.
    void Pump() { win::PumpPending(); }

    static std::vector<Logged>& Log() {
        static std::vector<Logged> log;
        return log;
    }
    static std::map<HWND, Behaviour>& Behaviours() {
        static std::map<HWND, Behaviour> b;
        return b;
    }
    static std::vector<Logged> LogOf(UINT message, HWND hwnd = nullptr) {
        std::vector<Logged> out;
        for (const Logged& l : Log())
            if (l.Message == message && (!hwnd || l.Hwnd == hwnd))
                out.push_back(l);
        return out;
    }
    // The windows that got `message`, in order.
    static std::vector<HWND> WindowsThatGot(UINT message) {
        std::vector<HWND> out;
        for (const Logged& l : Log())
            if (l.Message == message)
                out.push_back(l.Hwnd);
        return out;
    }
    // The messages (of those listed) in the order they came.
    static std::vector<UINT> MessagesAmong(const std::vector<UINT>& wanted) {
        std::vector<UINT> out;
        for (const Logged& l : Log())
            for (UINT w : wanted)
                if (l.Message == w)
                    out.push_back(l.Message);
        return out;
    }

    display::SurfaceId SurfaceOf(HWND hwnd) const { return win::SurfaceOf(hwnd); }
    // A pixel of the screen as composited now.
    raster::Pixel ScreenPixel(int x, int y) const { return Screen->PixelAt(x, y); }
    // A pixel of what was presented of a top-level window, in window coordinates.
    raster::Pixel PresentedPixel(HWND hwnd, int x, int y) const {
        const auto* s = Screen->Find(SurfaceOf(hwnd));
        return s ? s->Pixels.At(x, y) : 0xDEADBEEF;
    }

private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        Log().push_back(Logged{hwnd, msg, wParam, lParam});
        auto it = Behaviours().find(hwnd);
        if (it != Behaviours().end() && it->second) {
            Behaviour b = it->second; // may replace itself
            if (std::optional<LRESULT> r = b(hwnd, msg, wParam, lParam))
                return *r;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
};

inline raster::Pixel PixelOf(COLORREF c) {
    return raster::MakePixel(GetRValue(c), GetGValue(c), GetBValue(c));
}
