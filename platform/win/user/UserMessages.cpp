// The message queue: posted and input messages in order, paint and timer messages made when
// nothing else is pending, the default window procedure.
#include "platform/raster/Font.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserState.h"

#include <cassert>

namespace win {

namespace {

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

// Messages carry where the pointer was last seen with an input event. Asking the display instead
// would cost a round trip to the X server for every timer and paint message.
void Stamp(MSG& msg) {
    msg.time = DWORD(Backend().Now());
    raster::Point p = User().LastPointer;
    msg.pt = POINT{p.X, p.Y};
}

// Input the backend has for us, taken without letting time pass.
void Poll() {
    UserState& u = User();
    if (u.LostConnection)
        return;
    TakeEvents(Backend().Wait(Backend().Now()));
}

// The next message in the platform's order: posted, input, paint, timer.
bool TakeMessage(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    UserState& u = User();
    for (auto it = u.Posted.begin(); it != u.Posted.end(); ++it) {
        // WM_QUIT ends every loop, whatever it filters.
        if (it->message == WM_QUIT || Matches(*it, filter, filterMin, filterMax)) {
            *out = *it;
            if (remove)
                u.Posted.erase(it);
            return true;
        }
    }
    do {
        for (auto it = u.Input.begin(); it != u.Input.end(); ++it) {
            if (Matches(*it, filter, filterMin, filterMax)) {
                *out = *it;
                if (remove)
                    u.Input.erase(it);
                return true;
            }
        }
    } while (TranslateNextInput());
    if (InRange(WM_PAINT, filterMin, filterMax)) {
        while (Window* w = FindWindowToPaint(filter)) {
            if (w->Update.IsEmpty()) {
                PaintNow(*w); // only the frame is due: no WM_PAINT for the client
                continue;
            }
            *out = MSG{};
            out->hwnd = w->Handle;
            out->message = WM_PAINT;
            Stamp(*out);
            return true;
        }
    }
    if (std::optional<MSG> t = TakeTimer(filter, filterMin, filterMax, remove)) {
        *out = *t;
        Stamp(*out);
        return true;
    }
    return false;
}

void NoteQuit(const MSG& msg) {
    if (msg.message == WM_QUIT) {
        User().QuitSeen = true;
        User().QuitCode = int(msg.wParam);
    }
}

// A lost display can deliver nothing more: loops end instead of waiting for ever.
void QuitForLostConnection(MSG* msg) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = 1;
    NoteQuit(*msg);
}

} // namespace

bool Matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax) {
    if (!InRange(msg.message, filterMin, filterMax))
        return false;
    if (!filter)
        return true;
    for (Window* w = LookUp(msg.hwnd); w; w = ParentOf(*w))
        if (w->Handle == filter)
            return true;
    return false;
}

void WaitForEvents(std::optional<display::Millis> deadline) {
    UserState& u = User();
    struct Flag {
        bool& Value;
        ~Flag() { Value = false; }
    } waiting{u.Waiting};
    u.Waiting = true;
    std::vector<display::InputEvent> events = Backend().Wait(deadline);
    u.Waiting = false;
    TakeEvents(events);
}

void WakeWaiting() {
    UserState* u = UserIfRunning();
    if (!u || !u->Waiting)
        return;
    u->Waiting = false; // one wake-up ends the wait
    Backend().Wake();
}

bool DispatchAllPending() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return false;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

} // namespace win

using namespace win;

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    assert(msg && "GetMessage needs a message to fill");
    if (!UserIfRunning()) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        return FALSE;
    }
    for (;;) {
        Poll();
        if (TakeMessage(msg, hwnd, filterMin, filterMax, true)) {
            NoteQuit(*msg);
            return msg->message != WM_QUIT;
        }
        PresentDamage();
        if (User().LostConnection) {
            QuitForLostConnection(msg);
            return FALSE;
        }
        WaitForEvents(EarliestDeadline());
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    assert(msg && "PeekMessage needs a message to fill");
    if (!UserIfRunning())
        return FALSE;
    Poll();
    bool removing = (remove & PM_REMOVE) != 0;
    if (TakeMessage(msg, hwnd, filterMin, filterMax, removing)) {
        if (removing)
            NoteQuit(*msg);
        return TRUE;
    }
    // The caller is about to do something else: show what has been drawn so far.
    PresentDamage();
    return FALSE;
}

BOOL WaitMessage() {
    if (!UserIfRunning())
        return FALSE;
    Poll();
    MSG msg;
    if (TakeMessage(&msg, nullptr, 0, 0, false))
        return TRUE;
    PresentDamage();
    if (User().LostConnection)
        return TRUE;
    WaitForEvents(EarliestDeadline());
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || !UserIfRunning())
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    UserState& u = User();
    std::string text = u.KeyTexts[(std::uintptr_t(msg->lParam) >> 16) & 0xFF];
    std::u32string chars = raster::DecodeUtf8(text);
    if (chars.empty()) {
        // Keys without text from the backend still type what the platform types for them.
        int vk = int(msg->wParam);
        bool shift = u.KeysDown[VK_SHIFT];
        bool control = u.KeysDown[VK_CONTROL];
        if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB)
            chars.push_back(char32_t(vk == VK_RETURN ? '\r' : vk));
        else if (vk >= 'A' && vk <= 'Z')
            chars.push_back(control ? char32_t(vk - 'A' + 1)
                                    : char32_t(shift ? vk : vk - 'A' + 'a'));
        else if (vk >= '0' && vk <= '9' && !control)
            chars.push_back(char32_t(vk));
        else if (vk == VK_SPACE)
            chars.push_back(U' ');
    }
    if (chars.empty())
        return FALSE;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The characters come next, before anything posted earlier.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        MSG m = *msg;
        m.message = charMessage;
        m.wParam = WPARAM(*it);
        u.Posted.push_front(m);
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    // The message being dispatched, for the readings that hold for one message; a message
    // dispatched inside the handler (a modal loop) is one of its own.
    struct Dispatching {
        KernelState* Kernel;
        std::uint64_t Outer;
        ~Dispatching() {
            if (Kernel && KernelIfRunning() == Kernel)
                Kernel->Dispatching = Outer;
        }
    } dispatching{KernelIfRunning(), 0};
    if (dispatching.Kernel) {
        dispatching.Outer = dispatching.Kernel->Dispatching;
        dispatching.Kernel->Dispatching = ++dispatching.Kernel->Dispatched;
    }
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, UINT(msg->wParam), msg->time);
        return 0;
    }
    Window* w = LookUp(msg->hwnd);
    if (!w)
        return 0;
    return CallWindowProc(w->Proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UserState* u = UserIfRunning();
    if (!u || (hwnd && !LookUp(hwnd)))
        return FALSE;
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    Stamp(m);
    u->Posted.push_back(m);
    WakeWaiting();
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = LookUp(hwnd);
    if (!w)
        return 0;
    return CallWindowProc(w->Proc, hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    UserState* u = UserIfRunning();
    if (!u)
        return;
    MSG m;
    m.message = WM_QUIT;
    m.wParam = WPARAM(exitCode);
    Stamp(m);
    u->Posted.push_back(m);
    WakeWaiting();
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return DefWindowProc(hwnd, message, wParam, lParam);
    return proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = LookUp(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCPAINT:
        DrawNonClient(*w);
        return 0;
    case WM_NCACTIVATE:
        w->CaptionActive = wParam != FALSE;
        if (IsShown(*w) && CaptionHeight(w->Style))
            DrawNonClient(*w);
        return TRUE;
    case WM_NCHITTEST:
        return HitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
        if (wParam == WPARAM(HTCAPTION))
            StartCaptionMove(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else if (wParam == WPARAM(HTSYSMENU))
            OpenSystemMenu(*w);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, whichever of its windows has the keyboard.
        if (message == WM_SYSKEYDOWN && wParam == WPARAM(VK_F4) &&
            (std::uintptr_t(lParam) & (1u << 29)))
            SendMessage(TopLevelOf(*w).Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        // The Menu key and Shift+F10 ask for the pop-up menu as the right button does, at no
        // point of the mouse.
        else if (wParam == WPARAM(VK_APPS) ||
                 (wParam == WPARAM(VK_F10) && GetKeyState(VK_SHIFT) < 0))
            SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), LPARAM(-1));
        return 0;
    case WM_CONTEXTMENU:
        // Asked of the window with the keyboard or the mouse; one that has no menu asks its
        // parent.
        if (Window* parent = ParentOf(*w))
            return SendMessage(parent->Handle, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND: {
        if (!w->Class || !w->Class->Background || !wParam)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, w->Class->Background);
        return 1;
    }
    case WM_PAINT: {
        // Validates; the background is erased on the way, as any BeginPaint does.
        PAINTSTRUCT ps;
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        else
            ValidateRect(hwnd, nullptr);
        return 0;
    }
    case WM_SETTEXT: {
        w->Text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (w->IsTopLevel())
            Backend().SetTitle(w->Surface, w->Text);
        if (CaptionHeight(w->Style) && IsShown(*w))
            MarkFrameDirty(*w);
        return TRUE;
    }
    case WM_ACTIVATE:
        // The keyboard goes back to where it was in this window, or to the window itself.
        if (LOWORD(wParam) != WA_INACTIVE && w->IsTopLevel()) {
            Window* f = LookUp(User().Focus);
            if (!f || &TopLevelOf(*f) != w) {
                Window* last = LookUp(w->LastFocus);
                SetFocus(last && &TopLevelOf(*last) == w ? last->Handle : hwnd);
            }
        }
        return 0;
    case WM_CANCELMODE:
        if (User().Capture == hwnd)
            ReleaseCapture();
        return 0;
    default:
        return 0;
    }
}
