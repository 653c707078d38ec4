// Input: which window a click or a key reaches, capture, disabled windows, focus, activation,
// the key state, moves by the window manager and a lost display.
#include "UserFixture.h"

namespace {

// Adds a small window tree and a filter for mouse messages to the user fixture. The handles are
// plain members so that tables of cases can name a window by pointer to member, before or after
// the window exists.
class InputTest : public UserFixture {
public:
    // T at (100, 100), 300 x 200, client at (104, 124); C in it at (10, 10) 100 x 80, G in C at
    // (5, 5) 20 x 20; a hidden child H over the right part of T's client area.
    void MakeTree() {
        // The frame takes 4 pixels on the left and 24 at the top, caption included. That is where
        // the 104 and 124 in the tests come from.
        T = TopLevel(100, 100, 300, 200);
        C = Child(T, 10, 10, 100, 80);
        G = Child(C, 5, 5, 20, 20);
        // Without WS_VISIBLE this child stays hidden, so clicks over it should reach T.
        H = Child(T, 150, 0, 140, 170, WS_CHILD);
        // The messages caused by creating the windows are handled and then thrown away, so that
        // the log holds only what a test does itself.
        Pump();
        Log().clear();
    }
    // Picks the client and non-client mouse messages out of the log by their number ranges, both
    // ends included, and keeps their order.
    std::vector<Logged> Mouse() {
        std::vector<Logged> out;
        for (const Logged& l : Log())
            if ((l.Message >= WM_MOUSEMOVE && l.Message <= WM_MBUTTONUP) ||
                (l.Message >= WM_NCMOUSEMOVE && l.Message <= WM_NCRBUTTONUP))
                out.push_back(l);
        return out;
    }
    HWND T = nullptr, C = nullptr, G = nullptr, H = nullptr;
};

TEST_F(InputTest, APressGoesToTheDeepestShownWindowUnderThePointer) {
    MakeTree();
    // One press on the screen and the message it should turn into. The points are written as sums
    // of the origins on the way down: 104 + 10 + 5 + 3 is 3 pixels into G, which sits at 5 in C,
    // which sits at 10 in T's client area.
    struct Case {
        const char* Name;
        int X, Y;
        display::Button Button;
        HWND InputTest::*Target;
        UINT Message;
        WPARAM WParam;
        int LX, LY; // client coordinates of the target, or screen ones for non-client
    } cases[] = {
        {"grandchild", 104 + 10 + 5 + 3, 124 + 10 + 5 + 4, display::Button::Left, &InputTest::G,
         WM_LBUTTONDOWN, MK_LBUTTON, 3, 4},
        {"child around it", 104 + 10 + 50, 124 + 10 + 50, display::Button::Left, &InputTest::C,
         WM_LBUTTONDOWN, MK_LBUTTON, 50, 50},
        {"hidden child is passed through", 104 + 200, 124 + 50, display::Button::Left,
         &InputTest::T, WM_LBUTTONDOWN, MK_LBUTTON, 200, 50},
        {"right button", 104 + 1, 124 + 150, display::Button::Right, &InputTest::T, WM_RBUTTONDOWN,
         MK_RBUTTON, 1, 150},
        {"caption, right button", 200, 110, display::Button::Right, &InputTest::T, WM_NCRBUTTONDOWN,
         WPARAM(HTCAPTION), 200, 110},
        {"frame", 101, 200, display::Button::Left, &InputTest::T, WM_NCLBUTTONDOWN,
         WPARAM(HTBORDER), 101, 200},
    };
    for (const Case& c : cases) {
        Log().clear();
        Screen->Click(c.X, c.Y, c.Button);
        Pump();
        std::vector<Logged> mouse = Mouse();
        // A click can bring moves along with it, so the press is the first message that isn't a
        // move.
        auto press = std::find_if(mouse.begin(), mouse.end(), [&](const Logged& l) {
            return l.Message != WM_MOUSEMOVE && l.Message != WM_NCMOUSEMOVE;
        });
        ASSERT_NE(press, mouse.end()) << c.Name;
        EXPECT_EQ(press->Hwnd, this->*c.Target) << c.Name;
        EXPECT_EQ(press->Message, c.Message) << c.Name;
        EXPECT_EQ(press->WParam, c.WParam) << c.Name;
        EXPECT_EQ(GET_X_LPARAM(press->LParam), c.LX) << c.Name;
        EXPECT_EQ(GET_Y_LPARAM(press->LParam), c.LY) << c.Name;
        // Moves and the release have to reach the same window as the press, with nothing going to
        // a parent.
        for (const Logged& l : mouse)
            EXPECT_EQ(l.Hwnd, this->*c.Target) << c.Name << ": all of it to one window";
    }
}

TEST_F(InputTest, HeldKeysAndButtonsAreInTheMouseFlags) {
    MakeTree();
    Screen->PressKey(VK_SHIFT);
    Screen->Click(104 + 200, 124 + 50);
    Pump();
    auto downs = LogOf(WM_LBUTTONDOWN, T);
    ASSERT_EQ(downs.size(), 1u);
    // The flags show the state after the event: the press includes its own button, while the
    // release below has only the shift key left.
    EXPECT_EQ(downs[0].WParam, MK_LBUTTON | MK_SHIFT);
    auto ups = LogOf(WM_LBUTTONUP, T);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].WParam, MK_SHIFT);
    // The high bit of the key state marks a key that is down, which makes the signed value
    // negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    Screen->ReleaseKey(VK_SHIFT);
    Pump();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, CaptureTakesThePointerWhereverItIs) {
    MakeTree();
    HWND other = TopLevel(450, 100, 100, 100);
    Pump();
    // Capture goes to the innermost window, so a pointer anywhere else would normally reach
    // another one.
    SetCapture(G);
    EXPECT_EQ(GetCapture(), G);
    Log().clear();
    Screen->MovePointer(104 + 200, 124 + 150); // over T, away from G
    Pump();
    auto moves = LogOf(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].Hwnd, G);
    // The coordinates stay relative to the capturing window. G starts 10 + 5 = 15 into T's client
    // area, so 200 becomes 185 and 150 becomes 135.
    EXPECT_EQ(GET_X_LPARAM(moves[0].LParam), 200 - 15);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].LParam), 150 - 15);

    SetCapture(other);
    // The window that loses the capture is told which window has it now. Releasing the capture
    // below tells the last holder as well.
    auto changed = LogOf(WM_CAPTURECHANGED, G);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(changed[0].LParam), other);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(LogOf(WM_CAPTURECHANGED, other).size(), 1u);
    DestroyWindow(other);
}

TEST_F(InputTest, DisabledWindowsGetNoInput) {
    MakeTree();
    SetFocus(G);
    // Disabling the parent is enough to take the focus from G, although G itself was not disabled.
    EnableWindow(C, FALSE);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window loses the keyboard";
    EXPECT_EQ(LogOf(WM_ENABLE, C).size(), 1u);
    Log().clear();
    Screen->Click(104 + 10 + 5 + 3, 124 + 10 + 5 + 3); // G, inside the disabled C
    Screen->Click(104 + 10 + 50, 124 + 10 + 50);       // C itself
    Pump();
    // Clicks on a disabled child are dropped and not handed up to the enabled parent T.
    EXPECT_TRUE(Mouse().empty());
    Screen->Click(104 + 200, 124 + 50); // T is still enabled
    Pump();
    EXPECT_EQ(LogOf(WM_LBUTTONDOWN, T).size(), 1u);
    // The return value is the earlier state, TRUE for disabled, and says nothing about success.
    EXPECT_TRUE(EnableWindow(C, TRUE)) << "it was disabled";
    EXPECT_FALSE(EnableWindow(C, TRUE)) << "it was enabled";
}

TEST_F(InputTest, AClickIntoADisabledTopLevelWindowIsDroppedAndDoesNotActivateIt) {
    HWND a = TopLevel(10, 10, 200, 150);
    HWND b = TopLevel(300, 10, 200, 150);
    SetActiveWindow(a);
    EnableWindow(b, FALSE);
    Pump();
    Log().clear();
    // The point lies inside b, which covers x from 300 to 499 and y from 10 to 159.
    Screen->Click(400, 100);
    Pump();
    EXPECT_TRUE(LogOf(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(LogOf(WM_ACTIVATE, b).empty());
    EXPECT_EQ(GetActiveWindow(), a);
    // The display has to agree with the window system about which window is active.
    EXPECT_EQ(Screen->ActiveSurface(), SurfaceOf(a));
    // What the disabled window owns is activated instead: a modal box and its owner.
    HWND box = CreateWindowEx(0, LogClass, "Box", WS_POPUP | WS_CAPTION, 320, 200, 100, 60, b,
                              nullptr, nullptr, nullptr);
    // SW_SHOWNA shows the box without activating it, so the activation checked below can only come
    // from the click.
    ShowWindow(box, SW_SHOWNA);
    Pump();
    // The same point as before: it is still on b, since the box starts at y = 200.
    Screen->Click(400, 100);
    Pump();
    EXPECT_EQ(GetActiveWindow(), box);
}

TEST_F(InputTest, KeysGoToTheFocusOrElseToTheActiveWindow) {
    MakeTree();
    HWND other = TopLevel(450, 100, 100, 100, WS_POPUP, 0, "", true);
    HWND otherChild = Child(other, 0, 0, 10, 10);
    SetActiveWindow(T);
    Pump();
    EXPECT_EQ(GetFocus(), T) << "activation gives the window the keyboard";
    Log().clear();
    // SetFocus returns the window that had the focus before, here T.
    EXPECT_EQ(SetFocus(C), T);
    EXPECT_EQ(LogOf(WM_KILLFOCUS, T).size(), 1u);
    EXPECT_EQ(LogOf(WM_SETFOCUS, C).size(), 1u);
    // A refused call returns null and leaves the focus where it was, so null alone does not mean
    // that nothing had the focus.
    EXPECT_EQ(SetFocus(otherChild), nullptr) << "not a window of the active one";
    EXPECT_EQ(GetFocus(), C);

    // Keys with Alt held, and F10 even without it, come as the system variants of the messages.
    struct Case {
        const char* Name;
        unsigned Vk;
        unsigned Modifiers;
        UINT Down;
        UINT Up;
    } cases[] = {
        {"plain", 'A', 0, WM_KEYDOWN, WM_KEYUP},
        {"with alt", 'A', display::ModAlt, WM_SYSKEYDOWN, WM_SYSKEYUP},
        {"F10", VK_F10, 0, WM_SYSKEYDOWN, WM_SYSKEYUP},
    };
    for (const Case& c : cases) {
        Log().clear();
        Screen->TypeKey(c.Vk, c.Modifiers);
        Pump();
        // Comparing the whole list shows both that C got the message and that no other window did.
        EXPECT_EQ(WindowsThatGot(c.Down), std::vector<HWND>{C}) << c.Name;
        EXPECT_EQ(WindowsThatGot(c.Up), std::vector<HWND>{C}) << c.Name;
    }
    // With no focus window the key falls to the active window T, and still as a plain WM_KEYDOWN.
    SetFocus(nullptr);
    Log().clear();
    Screen->TypeKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(WindowsThatGot(WM_KEYDOWN), std::vector<HWND>{T});
    EnableWindow(T, FALSE);
    Log().clear();
    Screen->TypeKey(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(LogOf(WM_KEYDOWN).empty()) << "a disabled window takes no keys";
}

TEST_F(InputTest, ActivationMessagesAndTheProgramsActivation) {
    HWND a = TopLevel(10, 10, 200, 150);
    HWND b = TopLevel(300, 10, 200, 150);
    SetActiveWindow(a);
    Pump();
    // Clears the messages of the first activation, so that the counts below belong to the click
    // alone.
    Log().clear();
    Screen->Click(400, 100);
    Pump();
    EXPECT_EQ(GetActiveWindow(), b);
    auto activated = LogOf(WM_ACTIVATE, b);
    ASSERT_EQ(activated.size(), 1u);
    // The low word tells how the window became active. A click gives WA_CLICKACTIVE, and
    // activation by the display further down gives WA_ACTIVE.
    EXPECT_EQ(LOWORD(activated[0].WParam), WA_CLICKACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activated[0].LParam), a);
    auto deactivated = LogOf(WM_ACTIVATE, a);
    ASSERT_EQ(deactivated.size(), 1u);
    EXPECT_EQ(LOWORD(deactivated[0].WParam), WA_INACTIVE);
    EXPECT_EQ(LogOf(WM_NCACTIVATE, b).size(), 1u);
    EXPECT_TRUE(LogOf(WM_ACTIVATEAPP).empty()) << "the program stayed active";

    Log().clear();
    // Activation goes to something outside the program, so both the active window and the focus
    // become null.
    Screen->ActivateForeign();
    Pump();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    auto left = LogOf(WM_ACTIVATEAPP);
    // Both a and b get WM_ACTIVATEAPP, whether or not they were the active window.
    ASSERT_EQ(left.size(), 2u) << "each top-level window hears of it";
    EXPECT_EQ(left[0].WParam, WPARAM(FALSE));

    Log().clear();
    Screen->ActivateSurface(SurfaceOf(a));
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    auto back = LogOf(WM_ACTIVATEAPP);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].WParam, WPARAM(TRUE));
    EXPECT_EQ(LOWORD(LogOf(WM_ACTIVATE, a).at(0).WParam), WA_ACTIVE);
}

TEST_F(InputTest, FocusComesBackWithActivation) {
    MakeTree();
    HWND other = TopLevel(450, 100, 100, 100);
    SetActiveWindow(T);
    SetFocus(G);
    SetActiveWindow(other);
    // The other window has had no focus inside it yet, so it takes the keyboard itself. T on its
    // return gives it back to G, where it was.
    EXPECT_EQ(GetFocus(), other);
    SetActiveWindow(T);
    EXPECT_EQ(GetFocus(), G);
}

TEST_F(InputTest, AWindowManagerMoveUpdatesThePosition) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    Log().clear();
    // The move comes from outside the program, so the window only learns of it once the event is
    // pumped.
    Screen->WindowManagerMove(SurfaceOf(w), {50, 60});
    Pump();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right, 250);
    auto moves = LogOf(WM_MOVE, w);
    ASSERT_EQ(moves.size(), 1u);
    // WM_MOVE carries the origin of the client area, not of the frame: 50 + 4 = 54 and 60 + 24 =
    // 84.
    EXPECT_EQ(GET_X_LPARAM(moves[0].LParam), 54);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].LParam), 84);
}

// A move event with a wrong place (forged by another client, or stale) changes the believed
// position, not where the clicks land: a press still reaches the window under the pointer, at
// the client point under it, in a window moved and in one left where it was.
TEST_F(InputTest, AForgedMoveDoesNotMisdirectClicks) {
    MakeTree();
    // Queued by hand, so that the window system hears of a move that the fake screen never made.
    display::InputEvent forged;
    forged.EventType = display::InputEvent::Type::Moved;
    forged.Surface = SurfaceOf(T);
    forged.Screen = {400, 300}; // the screen still shows T at (100, 100)
    Screen->QueueEvent(forged);
    Pump();
    RECT r;
    GetWindowRect(T, &r);
    ASSERT_EQ(r.left, 400) << "the forged move was not believed";
    // X and Y are true screen positions. Client results are the same as without the forged move.
    // The caption point lies 100 and 10 into the real window, so the message reports it from the
    // believed corner as (500, 310).
    const struct {
        const char* Name;
        int X, Y;
        HWND InputTest::*Target;
        UINT Message;
        int LX, LY;
    } cases[] = {
        {"grandchild", 104 + 10 + 5 + 3, 124 + 10 + 5 + 4, &InputTest::G, WM_LBUTTONDOWN, 3, 4},
        {"client area", 104 + 200, 124 + 50, &InputTest::T, WM_LBUTTONDOWN, 200, 50},
        // The caption's hit test gives screen coordinates, the believed ones.
        {"caption", 200, 110, &InputTest::T, WM_NCLBUTTONDOWN, 400 + 100, 300 + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().clear();
        Screen->MovePointer(c.X, c.Y);
        Screen->PressButton(display::Button::Left);
        Pump();
        auto downs = LogOf(c.Message);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].Hwnd, this->*c.Target);
        EXPECT_EQ(GET_X_LPARAM(downs[0].LParam), c.LX);
        EXPECT_EQ(GET_Y_LPARAM(downs[0].LParam), c.LY);
        Screen->ReleaseButton(display::Button::Left);
        Pump();
        // Drops any capture left by the press, which would otherwise decide the target of the next
        // case.
        ReleaseCapture();
    }
}

// A manager that makes the real window larger than the window (matchbox fills the screen) shows
// the face past it; a point there is the top-level window's client area, though no hit test of
// the window's rect finds it. The same point off the real window (a drag out of it) is nothing.
TEST_F(InputTest, APointOnTheRealWindowPastItsRectIsTheClientArea) {
    MakeTree();
    using Kind = display::InputEvent::Type;
    // Beyond tells whether the real window still covers the point, and that alone separates a hit
    // on the client area from nothing. Modifiers hold the buttons down after the event, so they
    // are 0 for a release.
    const struct {
        const char* Name;
        Kind Type;
        display::Button Button;
        unsigned Modifiers;
        bool Beyond;
        bool Disabled;
        UINT Message; // WM_NULL: none at all
    } cases[] = {
        {"left press", Kind::ButtonDown, display::Button::Left, display::ModLeftButton, true, false,
         WM_LBUTTONDOWN},
        {"right press", Kind::ButtonDown, display::Button::Right, display::ModRightButton, true,
         false, WM_RBUTTONDOWN},
        {"release", Kind::ButtonUp, display::Button::Right, 0, true, false, WM_RBUTTONUP},
        {"move", Kind::MouseMove, display::Button::Left, 0, true, false, WM_MOUSEMOVE},
        {"off the real window", Kind::ButtonUp, display::Button::Left, 0, false, false, WM_NULL},
        // The owner of a modal window keeps still there too.
        {"disabled window", Kind::ButtonDown, display::Button::Left, display::ModLeftButton, true,
         true, WM_NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set for each case, so that the disabled state of one does not carry over to the next.
        EnableWindow(T, !c.Disabled);
        Log().clear();
        display::InputEvent e;
        e.EventType = c.Type;
        e.Surface = SurfaceOf(T);
        // Position counts from the window's corner and Screen from the screen's: T stands at (100,
        // 100), so (600, 400) is (700, 500) there.
        e.Position = {600, 400}; // T is 300 x 200
        e.Screen = {700, 500};
        e.MouseButton = c.Button;
        e.Modifiers = c.Modifiers;
        e.Beyond = c.Beyond;
        Screen->QueueEvent(e);
        Pump();
        std::vector<Logged> mouse = Mouse();
        if (c.Message == WM_NULL) {
            EXPECT_TRUE(mouse.empty());
            // With no message expected there is no first element for the checks below to read.
            continue;
        }
        ASSERT_EQ(mouse.size(), 1u);
        EXPECT_EQ(mouse[0].Hwnd, T);
        EXPECT_EQ(mouse[0].Message, c.Message);
        // Window coordinates turn into client ones by taking off the frame: 600 - 4 = 596 and 400
        // - 24 = 376.
        EXPECT_EQ(GET_X_LPARAM(mouse[0].LParam), 600 - 4);
        EXPECT_EQ(GET_Y_LPARAM(mouse[0].LParam), 400 - 24);
    }
}

TEST_F(InputTest, ALostDisplayEndsEveryLoopWithExitCodeOne) {
    TopLevel(10, 10, 200, 150);
    Pump();
    display::InputEvent lost;
    lost.EventType = display::InputEvent::Type::ConnectionLost;
    Screen->QueueEvent(lost);
    MSG msg;
    // A lost display looks like WM_QUIT to the loop: GetMessage returns FALSE and wParam holds the
    // exit code, here 1.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_TRUE(win::ConnectionLost());
    EXPECT_EQ(win::QuitCode(), 1);
    // A nested loop that asks again is not left waiting for ever.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 1u);
}

TEST_F(InputTest, DoubleClicksForClassesThatAskForThem) {
    WNDCLASS wc;
    // Double clicks are a property of the class, so this test registers its own class beside the
    // one that TopLevel uses.
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "Doubles";
    // The lambda captures nothing, which lets it convert to a plain window procedure. It logs
    // before the default handling, so that LogOf and the others work for this class too.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        Log().push_back(Logged{h, m, wp, lp});
        return DefWindowProc(h, m, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(&wc));
    HWND doubles = CreateWindowEx(0, "Doubles", "", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND singles = TopLevel(200, 10, 100, 100, WS_POPUP);
    // X2 and Pause describe the second click. Of the cases for the first window, one keeps both
    // within the limits, one waits too long and one goes 20 pixels away.
    struct Case {
        const char* Name;
        HWND Target;
        int X2; // where the second click goes
        display::Millis Pause;
        UINT Second;
    } cases[] = {
        {"quick, same place", doubles, 50, 100, WM_LBUTTONDBLCLK},
        {"too slow", doubles, 50, 600, WM_LBUTTONDOWN},
        {"too far", doubles, 70, 100, WM_LBUTTONDOWN},
        {"class without double clicks", singles, 250, 100, WM_LBUTTONDOWN},
    };
    // Time passes with nothing to do.
    auto Pause = [this](display::Millis ms) {
        // Pending events are handled before the clock moves, so that they keep the time at which
        // they were made.
        Pump();
        Screen->Advance(ms);
        Screen->Wait(Screen->Horizon());
    };
    for (const Case& c : cases) {
        int x1 = c.Target == doubles ? 50 : 250;
        // Without this gap the first click could pair with the last click of the case before and
        // count as a double click.
        Pause(1000); // well apart from the case before
        Screen->Click(x1, 50);
        Pump();
        Pause(c.Pause);
        // Only the second click may be in the log, since the checks below expect exactly one
        // press.
        Log().clear();
        Screen->Click(c.X2, 50);
        Pump();
        std::vector<UINT> presses = MessagesAmong({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(presses.size(), 1u) << c.Name;
        EXPECT_EQ(presses[0], c.Second) << c.Name;
    }
}

TEST_F(InputTest, ASubclassedWindowGetsItsInputThroughTheNewProcedure) {
    HWND w = TopLevel(10, 10, 100, 100, WS_POPUP);
    // Static, because a lambda used as a window procedure can't capture locals.
    static WNDPROC previous;
    static int seen;
    // A static keeps its value if the test runs again in the same process, so the count starts
    // over here.
    seen = 0;
    WNDPROC replacement = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_LBUTTONDOWN)
            ++seen;
        // Passing the message on keeps the class procedure working, which the log check at the end
        // relies on.
        return CallWindowProc(previous, h, m, wp, lp);
    };
    // The call returns the procedure it replaces. It is stored before the click is pumped, since
    // the replacement calls through it.
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(replacement)));
    ASSERT_NE(previous, nullptr);
    Log().clear();
    Screen->Click(50, 50);
    Pump();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(LogOf(WM_LBUTTONDOWN, w).size(), 1u) << "passed on to the class procedure";
}

TEST_F(InputTest, CursorPositionComesFromTheDisplay) {
    // No Pump follows, so the position has to come from the display and not from a mouse message
    // already handled.
    Screen->MovePointer(123, 45);
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 45);
}

} // namespace
