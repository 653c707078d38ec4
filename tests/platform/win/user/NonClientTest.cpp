// The non-client area: frame sizes, windows smaller than their frame, hit-testing, the caption's
// colours, closing by Alt+F4, the system command, the window manager and the system menu, and
// moving by the caption.
#include "UserFixture.h"

#include "platform/win/user/MessageBoxes.h"

namespace {

// WS_SYSMENU is what puts the system-menu box into the caption. Hit-testing is also tried on a
// window without it, where the same spot counts as plain caption.
constexpr DWORD Captioned = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The tests drive windows through the headless screen or by direct messages, call Pump() so that
// the queued input is handled, and then read the message log, the window's rectangle or the
// screen's pixels. Input that has not been pumped has had no effect yet, so a check placed before
// Pump() would see the old state.
class NonClientTest : public UserFixture {};

TEST_F(NonClientTest, FrameAndCaptionDecideTheClientArea) {
    struct Case {
        const char* Name;
        DWORD Style;
        DWORD ExStyle;
        RECT Insets; // left, top, right, bottom
    } cases[] = {
        {"none", WS_POPUP, 0, {0, 0, 0, 0}},
        {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {4, 4, 4, 4}},
        {"modal frame", WS_POPUP | WS_BORDER, WS_EX_DLGMODALFRAME, {4, 4, 4, 4}},
        {"caption", Captioned, 0, {4, 24, 4, 4}},
        {"child with border", WS_CHILD | WS_BORDER, 0, {1, 1, 1, 1}},
    };
    // Only the WS_CHILD row uses this parent. It lives through the whole loop, while each case's
    // own window is destroyed at the end of its pass.
    HWND parent = TopLevel(0, 0, 400, 300);
    for (const Case& c : cases) {
        // The rectangle is a wanted client area, which the call grows outwards by the insets. The
        // caption row turns {100, 100, 200, 150} into {96, 76, 204, 154}.
        RECT r{100, 100, 200, 150};
        ASSERT_TRUE(AdjustWindowRectEx(&r, c.Style, FALSE, c.ExStyle)) << c.Name;
        EXPECT_EQ(r.left, 100 - c.Insets.left) << c.Name;
        EXPECT_EQ(r.top, 100 - c.Insets.top) << c.Name;
        EXPECT_EQ(r.right, 200 + c.Insets.right) << c.Name;
        EXPECT_EQ(r.bottom, 150 + c.Insets.bottom) << c.Name;

        // The same insets are now checked the other way round: here the outer size is given and
        // the client area is what remains. For the caption row that is 100 - 4 - 4 = 92 across and
        // 80 - 24 - 4 = 52 down.
        HWND w = CreateWindowEx(c.ExStyle, LogClass, "", c.Style, 10, 20, 100, 80,
                                (c.Style & WS_CHILD) ? parent : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr) << c.Name;
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 100 - c.Insets.left - c.Insets.right) << c.Name;
        EXPECT_EQ(client.bottom, 80 - c.Insets.top - c.Insets.bottom) << c.Name;
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        // For a top-level window this is already a screen position. A child's position counts from
        // its parent's client area, so the point is mapped through the parent before it is
        // compared.
        POINT expected{10 + c.Insets.left, 20 + c.Insets.top};
        if (c.Style & WS_CHILD)
            ClientToScreen(parent, &expected);
        EXPECT_EQ(origin.x, expected.x) << c.Name;
        EXPECT_EQ(origin.y, expected.y) << c.Name;
        DestroyWindow(w);
    }
}

TEST_F(NonClientTest, AWindowSmallerThanItsFrameHasAnEmptyClientArea) {
    // The captioned frame takes 8 pixels across and 28 down.
    struct Case {
        const char* Name;
        int Width, Height;
        LONG ClientWidth, ClientHeight;
    } cases[] = {
        {"too narrow", 5, 100, 0, 72},
        {"too low", 100, 20, 92, 0},
        {"both", 3, 10, 0, 0},
    };
    for (const Case& c : cases) {
        // The small size is reached in two ways, at creation and by a later MoveWindow, because
        // both must stop the client area at zero. A width of 5 less 8 for the frame would
        // otherwise give -3.
        HWND made = TopLevel(10, 20, c.Width, c.Height, Captioned);
        HWND shrunk = TopLevel(10, 20, 200, 150, Captioned);
        MoveWindow(shrunk, 10, 20, c.Width, c.Height, TRUE);
        for (HWND w : {made, shrunk}) {
            // Starting from -1 makes a call that leaves the rectangle untouched fail the checks
            // for 0.
            RECT client{-1, -1, -1, -1};
            ASSERT_TRUE(GetClientRect(w, &client)) << c.Name;
            EXPECT_EQ(client.left, 0) << c.Name;
            EXPECT_EQ(client.top, 0) << c.Name;
            EXPECT_EQ(client.right, c.ClientWidth) << c.Name;
            EXPECT_EQ(client.bottom, c.ClientHeight) << c.Name;
        }
        Pump(); // the frame of such a window still paints
        DestroyWindow(made);
        DestroyWindow(shrunk);
    }
}

TEST_F(NonClientTest, HitTesting) {
    HWND w = TopLevel(100, 100, 200, 150);
    // Without WS_SYSMENU there is no box to hit, so the point (10, 10) that gives HTSYSMENU on the
    // first window must give HTCAPTION here.
    HWND noMenu = TopLevel(350, 100, 200, 150, WS_POPUP | WS_CAPTION);
    struct Case {
        const char* Name;
        bool WithMenu;
        int X, Y; // relative to the window's top-left
        LRESULT Expected;
    } cases[] = {
        {"caption", true, 100, 10, HTCAPTION},
        {"system-menu box", true, 10, 10, HTSYSMENU},
        {"box without a system menu", false, 10, 10, HTCAPTION},
        {"client", true, 100, 100, HTCLIENT},
        {"frame", true, 1, 100, HTBORDER},
        {"frame bottom", true, 100, 148, HTBORDER},
        {"outside", true, 250, 10, HTNOWHERE},
    };
    for (const Case& c : cases) {
        HWND target = c.WithMenu ? w : noMenu;
        RECT r;
        GetWindowRect(target, &r);
        // WM_NCHITTEST carries screen coordinates, hence the added window origin. The "outside"
        // row asks the first window about x = 100 + 250 = 350, beyond its right edge at 300. That
        // point lies on the second window, but the message goes straight to the first, which must
        // answer HTNOWHERE.
        LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(r.left + c.X, r.top + c.Y));
        EXPECT_EQ(hit, c.Expected) << c.Name;
    }
}

TEST_F(NonClientTest, TheCaptionShowsWhetherTheWindowIsActive) {
    // The empty title keeps text away from the probed pixel. (250, 110) is 150 across and 10 down
    // in the window, inside the caption and clear of the system-menu box at its left.
    HWND w = TopLevel(100, 100, 200, 150, Captioned, 0, "");
    Pump();
    EXPECT_EQ(ScreenPixel(250, 110), 0x000080u) << "active: navy";
    // Activation passes to a foreign window and later back to this one. The caption changes colour
    // only once the program has handled the news, so a Pump() follows each switch.
    Screen->ActivateForeign();
    Pump();
    EXPECT_EQ(ScreenPixel(250, 110), 0xFFFFFFu) << "inactive: white";
    Screen->ActivateSurface(SurfaceOf(w));
    Pump();
    EXPECT_EQ(ScreenPixel(250, 110), 0x000080u);
}

TEST_F(NonClientTest, WaysToCloseAWindow) {
    struct Case {
        const char* Name;
        std::function<void(UserFixture&, HWND)> Do;
        bool Closes;
    } cases[] = {
        {"Alt+F4", [](UserFixture& f, HWND) { f.Screen->TypeKey(VK_F4, display::ModAlt); }, true},
        {"F4 alone", [](UserFixture& f, HWND) { f.Screen->TypeKey(VK_F4); }, false},
        {"SC_CLOSE", [](UserFixture&, HWND w) { SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); },
         true},
        {"the window manager", [](UserFixture& f, HWND w) { f.Screen->Close(f.SurfaceOf(w)); },
         true},
        {"Alt+F4 with a child focused",
         [](UserFixture& f, HWND w) {
             SetFocus(GetWindow(w, GW_CHILD));
             f.Screen->TypeKey(VK_F4, display::ModAlt);
         },
         true},
    };
    for (const Case& c : cases) {
        HWND w = TopLevel(100, 100, 200, 150);
        // The child is there for the last case, where the key goes to the focused child and must
        // still close its top-level window.
        Child(w, 0, 0, 20, 20);
        Pump();
        // Messages from creating and showing the window are dropped, so the count below covers
        // only what the case itself caused.
        Log().clear();
        c.Do(*this, w);
        Pump();
        EXPECT_EQ(!IsWindow(w), c.Closes) << c.Name;
        // Each closing route must send WM_CLOSE exactly once. Two would mean that a route is
        // handled twice, even though the window is gone either way.
        EXPECT_EQ(LogOf(WM_CLOSE, w).size(), c.Closes ? 1u : 0u) << c.Name;
        // The window that F4 alone leaves open is removed here, so that it cannot take the next
        // case's input.
        if (IsWindow(w))
            DestroyWindow(w);
    }
}

TEST_F(NonClientTest, AWindowThatRefusesToCloseStays) {
    HWND w = TopLevel(100, 100, 200, 150);
    // Returning a value ends the handling of the message, so the default handling, which would
    // destroy the window, is not reached. An empty optional lets all other messages take their
    // usual course.
    Behaviours()[w] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE)
            return 0;
        return std::nullopt;
    };
    Screen->TypeKey(VK_F4, display::ModAlt);
    Pump();
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(NonClientTest, ADisabledWindowCannotBeClosedFromOutside) {
    // While a modal window is up its owner is disabled: the window manager's close and Alt+F4
    // must not pull it away from under the modal window.
    HWND w = TopLevel(100, 100, 200, 150);
    Pump();
    EnableWindow(w, FALSE);
    Screen->Close(SurfaceOf(w));
    Screen->TypeKey(VK_F4, display::ModAlt);
    Pump();
    EXPECT_TRUE(IsWindow(w));
    // This is stricter than surviving: the disabled window must not even be asked, whereas a
    // window that refuses does receive WM_CLOSE.
    EXPECT_TRUE(LogOf(WM_CLOSE, w).empty());
}

TEST_F(NonClientTest, TheSystemMenuOffersClosing) {
    HWND w = TopLevel(100, 100, 200, 150);
    Pump();
    std::vector<std::string> entries;
    int steps = 0;
    // The open menu runs its own loop inside Pump(), so the test acts from the idle handler, which
    // is called while that loop waits. Returning true says that input was supplied, false that
    // there is nothing more to do.
    Screen->SetIdleHandler([&](display::HeadlessBackend& s) {
        auto items = win::PopupMenuItems();
        // The order of the two conditions matters: steps is not counted while no menu is open. The
        // first call that finds entries records and clicks them, and later calls do nothing, so no
        // entry is listed twice.
        if (items.empty() || steps++ > 0)
            return false;
        for (const auto& [text, rect] : items)
            entries.push_back(text);
        POINT p{(items[0].second.left + items[0].second.right) / 2,
                (items[0].second.top + items[0].second.bottom) / 2};
        s.Click(p.x, p.y);
        return true;
    });
    Screen->Click(110, 110); // the system-menu box
    Pump();
    // The literal is split because a hex escape takes every hex digit that follows: joined up, the
    // "e" of "en" would become part of \x9F.
    EXPECT_EQ(entries, std::vector<std::string>{"&Schlie\xC3\x9F"
                                                "en\tAlt+F4"});
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(NonClientTest, DraggingTheCaptionMovesTheWindow) {
    // A slow program gets the whole drag at once: the press must start the move before the
    // motion that follows it is routed.
    for (bool allAtOnce : {false, true}) {
        HWND w = TopLevel(100, 100, 200, 150);
        Pump();
        Log().clear();
        // In the all-at-once pass this does nothing, so the press, both motions and the release
        // are queued together before the single Pump() below.
        auto step = [&] {
            if (!allAtOnce)
                Pump();
        };
        Screen->MovePointer(200, 110);
        Screen->PressButton(display::Button::Left);
        step();
        Screen->MovePointer(230, 150);
        step();
        Screen->MovePointer(260, 190);
        Screen->ReleaseButton(display::Button::Left);
        Pump();
        const char* how = allAtOnce ? "all at once" : "step by step";
        RECT r;
        GetWindowRect(w, &r);
        // The window moves by the pointer's path since the press: 260 - 200 = 60 across and 190 -
        // 110 = 80 down, from (100, 100) to (160, 180). The surface must follow with its size
        // kept, so it ends at (360, 330).
        EXPECT_EQ(r.left, 160) << how;
        EXPECT_EQ(r.top, 180) << how;
        EXPECT_EQ(Screen->Find(SurfaceOf(w))->Params.Bounds, (raster::Rect{160, 180, 360, 330}))
            << how;
        // One WM_MOVE for each of the two motions made with the button down. The first MovePointer
        // comes before the press and moves nothing.
        EXPECT_EQ(LogOf(WM_MOVE, w).size(), 2u) << how;
        EXPECT_TRUE(LogOf(WM_MOUSEMOVE).empty()) << how << ": the drag is not the window's input";
        EXPECT_EQ(GetCapture(), nullptr) << how;
        // The pointer is the window's again.
        Screen->Click(260, 250);
        Pump();
        // The click at (260, 250) lies in the moved window's client area, which now starts at y
        // 180 + 24 = 204. It would not arrive as an ordinary button press if the drag still held
        // the pointer.
        EXPECT_EQ(LogOf(WM_LBUTTONDOWN, w).size(), 1u) << how;
        DestroyWindow(w);
    }
}

TEST_F(NonClientTest, ARightClickOnTheCaptionReachesTheWindowAndDoesNothingElse) {
    HWND w = TopLevel(100, 100, 200, 150);
    Pump();
    Log().clear();
    Screen->Click(200, 110, display::Button::Right);
    // This motion would show up as a changed left edge if the right button had started a drag.
    Screen->MovePointer(260, 190);
    Pump();
    EXPECT_EQ(LogOf(WM_NCRBUTTONDOWN, w).size(), 1u);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(win::OpenPopupMenu(), nullptr);
}

} // namespace
