// Input: backend events become messages for the right window; capture, focus, activation and
// the key state.
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserState.h"

#include <algorithm>
#include <cstdlib>

namespace win {

namespace {

constexpr display::Millis DoubleClickMillis = 500;
constexpr int DoubleClickDistance = 4;
// Between a client mouse message and its non-client twin.
constexpr UINT NonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

Window* SurfaceWindow(display::SurfaceId id) {
    UserState& u = User();
    auto it = u.BySurface.find(id);
    return it == u.BySurface.end() ? nullptr : LookUp(it->second);
}

void NoteModifiers(unsigned mods) {
    auto& k = User().KeysDown;
    k[VK_SHIFT] = (mods & display::ModShift) != 0;
    k[VK_CONTROL] = (mods & display::ModControl) != 0;
    k[VK_MENU] = (mods & display::ModAlt) != 0;
    k[VK_LBUTTON] = (mods & display::ModLeftButton) != 0;
    k[VK_RBUTTON] = (mods & display::ModRightButton) != 0;
    k[0x04] = (mods & display::ModMiddleButton) != 0; // the middle button's virtual key
}

WPARAM MouseKeys(unsigned mods) {
    WPARAM w = 0;
    if (mods & display::ModLeftButton)
        w |= MK_LBUTTON;
    if (mods & display::ModRightButton)
        w |= MK_RBUTTON;
    if (mods & display::ModMiddleButton)
        w |= MK_MBUTTON;
    if (mods & display::ModShift)
        w |= MK_SHIFT;
    if (mods & display::ModControl)
        w |= MK_CONTROL;
    return w;
}

// The deepest shown window of the tree under the point (surface coordinates).
Window* DeepestAt(Window& top, raster::Point p) {
    if (!(top.Style & WS_VISIBLE) || !WindowRectInSurface(top).Contains(p))
        return nullptr;
    Window* w = &top;
    for (bool descended = true; descended;) {
        descended = false;
        if (!ClientRectInSurface(*w).Contains(p))
            break;
        for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
            Window* c = LookUp(*it);
            if (c && (c->Style & WS_VISIBLE) && WindowRectInSurface(*c).Contains(p)) {
                w = c;
                descended = true;
                break;
            }
        }
    }
    return w;
}

UINT ButtonMessage(display::Button b, bool down) {
    switch (b) {
    case display::Button::Left:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case display::Button::Right:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case display::Button::Middle:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return WM_NULL;
}

void Queue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = DWORD(Backend().Now());
    m.pt = screen;
    User().Input.push_back(m);
}

// The window is being moved with the pointer by us; the pointer belongs to the move.
bool MoveWithPointer(const display::InputEvent& e) {
    UserState& u = User();
    if (!u.Moving)
        return false;
    Window* w = LookUp(u.Moving->Window);
    if (!w) {
        u.Moving.reset();
        return false;
    }
    HWND h = w->Handle;
    if (e.EventType == display::InputEvent::Type::MouseMove) {
        SetWindowPos(h, nullptr, e.Screen.X - u.Moving->Grab.X, e.Screen.Y - u.Moving->Grab.Y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (e.EventType == display::InputEvent::Type::ButtonUp &&
               e.MouseButton == display::Button::Left) {
        u.Moving.reset();
        if (u.Capture == h)
            ReleaseCapture();
    }
    return true;
}

// The pointer in the screen coordinates that the window layer believes in: the event's position
// in its window from that window's believed origin. A forged or stale move of the window then
// shifts only where new windows and menus go, and no click misses what it was aimed at.
POINT BelievedScreenPoint(const display::InputEvent& e) {
    if (Window* top = SurfaceWindow(e.Surface))
        return POINT{top->Rect.Left + e.Position.X, top->Rect.Top + e.Position.Y};
    return POINT{e.Screen.X, e.Screen.Y};
}

void Pointer(const display::InputEvent& e) {
    User().LastPointer = e.Screen;
    if (MoveWithPointer(e))
        return;
    UserState& u = User();
    POINT screen = BelievedScreenPoint(e);
    bool down = e.EventType == display::InputEvent::Type::ButtonDown;
    bool move = e.EventType == display::InputEvent::Type::MouseMove;
    Window* target = LookUp(u.Capture);
    bool client = target != nullptr;
    if (!target) {
        Window* top = SurfaceWindow(e.Surface);
        if (!top)
            return;
        target = DeepestAt(*top, {screen.x - top->Rect.Left, screen.y - top->Rect.Top});
        // Past the window's rect but on its real window, which a manager made larger: that part
        // shows the face beside the client area, and belongs to it.
        if (!target && e.Beyond && (top->Style & WS_VISIBLE)) {
            target = top;
            client = true;
        }
        if (!target)
            return;
    }
    // Disabled windows take no input; a click into a disabled top-level window is dropped
    // too, which is how the owners of a modal window keep still.
    if (!TakesInput(*target))
        return;
    HWND h = target->Handle;
    if (down && !u.Capture) {
        Window& top = TopLevelOf(*target);
        if (u.Active != top.Handle && CanBeActivated(top)) {
            Backend().ActivateSurface(top.Surface);
            Activate(&top, true);
        }
        target = LookUp(h);
        if (!target)
            return;
    }
    LRESULT hit = HTCLIENT;
    if (!client) {
        for (;;) {
            hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
            Window* again = LookUp(h);
            if (!again)
                return;
            Window* parent = ParentOf(*again);
            if (hit != HTTRANSPARENT || !parent)
                break;
            h = parent->Handle;
        }
        if (hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT)
            return;
    }
    UINT message = move ? WM_MOUSEMOVE : ButtonMessage(e.MouseButton, down);
    if (down) {
        Window* w = LookUp(h);
        bool wantsDouble = w && w->Class && (w->Class->Style & CS_DBLCLKS);
        display::Millis now = Backend().Now();
        bool isDouble = wantsDouble && u.LastClickWindow == h && u.LastClickMessage == message &&
                        now - u.LastClickTime <= DoubleClickMillis &&
                        std::abs(screen.x - u.LastClickPoint.X) <= DoubleClickDistance &&
                        std::abs(screen.y - u.LastClickPoint.Y) <= DoubleClickDistance;
        if (isDouble) {
            u.LastClickWindow = nullptr;
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        } else {
            u.LastClickWindow = h;
            u.LastClickMessage = message;
            u.LastClickTime = now;
            u.LastClickPoint = {screen.x, screen.y};
        }
    }
    if (hit == HTCLIENT) {
        POINT p = screen;
        ScreenToClient(h, &p);
        Queue(h, message, MouseKeys(e.Modifiers), MAKELPARAM(p.x, p.y), screen);
    } else {
        Queue(h, message - NonClientOffset, WPARAM(hit), MAKELPARAM(screen.x, screen.y), screen);
    }
    u.PointerWindow = h;
}

// The pointer has gone from the surface to no window of ours: the window it was last over hears
// of it, unless a capture or a move with the pointer holds it (their messages go on).
void PointerLeft(const display::InputEvent& e) {
    UserState& u = User();
    u.LastPointer = e.Screen;
    Window* w = LookUp(u.PointerWindow);
    if (!w || u.Capture || u.Moving || TopLevelOf(*w).Surface != e.Surface)
        return;
    u.PointerWindow = nullptr;
    Queue(w->Handle, WM_MOUSELEAVE, 0, 0, POINT{e.Screen.X, e.Screen.Y});
}

void Key(const display::InputEvent& e) {
    UserState& u = User();
    bool down = e.EventType == display::InputEvent::Type::KeyDown;
    unsigned vk = e.Key & 0xFF;
    if (e.Key < 256)
        u.KeysDown[vk] = down;
    Window* active = LookUp(u.Active);
    Window* target = LookUp(u.Focus);
    if (target && (!active || &TopLevelOf(*target) != active))
        target = nullptr;
    if (!target)
        target = active;
    if (!target)
        target = SurfaceWindow(e.Surface); // a pop-up that holds the keyboard
    if (!target || !TakesInput(*target))
        return;
    bool alt = (e.Modifiers & display::ModAlt) != 0;
    bool sys = alt || vk == unsigned(VK_F10) || vk == unsigned(VK_MENU);
    UINT message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    std::uintptr_t lParam = 1;
    if (down) {
        // Slot 0 stays empty, so a key message made by a program types no stale text.
        unsigned slot = 1 + u.NextKeyText++ % 255;
        u.KeyTexts[slot] = e.Text;
        lParam |= std::uintptr_t(slot) << 16;
    } else {
        lParam |= (1u << 30) | (1u << 31);
    }
    if (alt)
        lParam |= 1u << 29;
    raster::Point p = User().LastPointer;
    Queue(target->Handle, message, WPARAM(vk), LPARAM(lParam), POINT{p.X, p.Y});
}

void Moved(const display::InputEvent& e) {
    Window* w = SurfaceWindow(e.Surface);
    if (!w || (w->Rect.Left == e.Screen.X && w->Rect.Top == e.Screen.Y))
        return;
    w->Rect = raster::Rect::FromSize(e.Screen.X, e.Screen.Y, w->Rect.Width(), w->Rect.Height());
    SendPositionMessages(*w, true, false);
}

// An enabled, shown window that the disabled one owns: what a click on the owner activates.
Window* EnabledOwned(const Window& owner) {
    return FindTopLevelTopFirst([&owner](const Window& w) {
        if (&w == &owner || !(w.Style & WS_VISIBLE) || !CanBeActivated(w))
            return false;
        // Owners are made before what they own, so the chain ends.
        for (Window* o = LookUp(w.Owner); o; o = LookUp(o->Owner))
            if (o == &owner)
                return true;
        return false;
    });
}

} // namespace

bool CanBeActivated(const Window& w) {
    return w.IsTopLevel() && !(w.ExStyle & (WS_EX_TOOLWINDOW | WS_EX_POPUPMENU)) &&
           !(w.Style & WS_DISABLED);
}

void TakeEvents(const std::vector<display::InputEvent>& events) {
    using T = display::InputEvent::Type;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!UserIfRunning())
            return;
        const display::InputEvent& e = events[i];
        switch (e.EventType) {
        case T::MouseMove:
        case T::ButtonDown:
        case T::ButtonUp:
        case T::KeyDown:
        case T::KeyUp:
        case T::Close:
        case T::PointerLeft:
            // Made into messages only when taken: a press handled before (one that starts a
            // caption drag, opens a menu or takes the capture) decides where what follows goes.
            User().RawInput.push_back(e);
            break;
        case T::Activate:
        case T::Deactivate: {
            // A press that follows on the window becoming active activated it.
            display::SurfaceId now = Backend().ActiveSurface();
            bool byClick = false;
            for (std::size_t j = i + 1; j < events.size() && !byClick; ++j)
                byClick = events[j].EventType == T::ButtonDown && events[j].Surface == now;
            ReconcileActivation(byClick);
            break;
        }
        case T::Moved:
            Moved(e);
            break;
        case T::Expose:
            break;
        case T::ConnectionLost:
            if (!User().LostConnection) {
                User().LostConnection = true;
                PostQuitMessage(1);
            }
            break;
        }
    }
}

bool TranslateNextInput() {
    using T = display::InputEvent::Type;
    UserState& u = User();
    if (u.RawInput.empty())
        return false;
    display::InputEvent e = std::move(u.RawInput.front());
    u.RawInput.pop_front();
    switch (e.EventType) {
    case T::MouseMove:
    case T::ButtonDown:
    case T::ButtonUp:
        NoteModifiers(e.Modifiers);
        Pointer(e);
        break;
    case T::KeyDown:
    case T::KeyUp:
        NoteModifiers(e.Modifiers);
        Key(e);
        break;
    case T::PointerLeft:
        PointerLeft(e);
        break;
    case T::Close:
        if (Window* w = SurfaceWindow(e.Surface); w && TakesInput(*w))
            Queue(w->Handle, WM_SYSCOMMAND, SC_CLOSE, 0, POINT{e.Screen.X, e.Screen.Y});
        break;
    default:
        break;
    }
    return true;
}

void ReconcileActivation(bool byClick) {
    UserState& u = User();
    display::SurfaceId id = Backend().ActiveSurface();
    Window* target = id ? SurfaceWindow(id) : nullptr;
    if (target && !CanBeActivated(*target)) {
        // A disabled window is not activated; what it owns (a modal box) is, or what was.
        Window* instead = (target->Style & WS_DISABLED) ? EnabledOwned(*target) : nullptr;
        if (!instead) {
            Window* current = LookUp(u.Active);
            if (current && CanBeActivated(*current) && (current->Style & WS_VISIBLE))
                instead = current;
        }
        if (!instead)
            return;
        Backend().ActivateSurface(instead->Surface);
        target = instead;
    }
    Activate(target, byClick);
}

void Activate(Window* w, bool byClick) {
    UserState& u = User();
    HWND next = w ? w->Handle : nullptr;
    if (next == u.Active && (w != nullptr) == u.AppActive)
        return;
    HWND old = u.Active;
    u.Active = next;
    if (Window* o = LookUp(old); o && old != next) {
        if (Window* f = LookUp(u.Focus); f && &TopLevelOf(*f) == o)
            o->LastFocus = u.Focus;
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(next));
    }
    auto tellAll = [&](BOOL active) {
        std::vector<HWND> tops = u.TopLevels;
        for (HWND t : tops)
            SendMessage(t, WM_ACTIVATEAPP, WPARAM(active), 0);
    };
    if (!next) {
        SetFocusInternal(nullptr);
        if (u.AppActive) {
            u.AppActive = false;
            tellAll(FALSE);
        }
        return;
    }
    if (!u.AppActive) {
        u.AppActive = true;
        tellAll(TRUE);
    }
    if (u.Active != next || !LookUp(next))
        return;
    auto& list = u.TopLevels;
    list.erase(std::remove(list.begin(), list.end(), next), list.end());
    list.push_back(next);
    SendMessage(next, WM_NCACTIVATE, TRUE, 0);
    if (u.Active == next)
        SendMessage(next, WM_ACTIVATE, byClick ? WA_CLICKACTIVE : WA_ACTIVE,
                    reinterpret_cast<LPARAM>(old));
}

void ForgetInputOf(Window& w) {
    UserState& u = User();
    HWND h = w.Handle;
    if (u.Capture == h)
        u.Capture = nullptr;
    if (u.Focus == h)
        u.Focus = nullptr;
    if (u.Moving && u.Moving->Window == h)
        u.Moving.reset();
    if (u.LastClickWindow == h)
        u.LastClickWindow = nullptr;
    for (HWND t : u.TopLevels)
        if (Window* top = LookUp(t); top && top->LastFocus == h)
            top->LastFocus = nullptr;
}

void SetFocusInternal(HWND hwnd) {
    UserState& u = User();
    HWND old = u.Focus;
    if (old == hwnd)
        return;
    u.Focus = hwnd;
    if (old && LookUp(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (Window* w = LookUp(hwnd); w && u.Focus == hwnd) {
        TopLevelOf(*w).LastFocus = hwnd;
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
}

} // namespace win

using namespace win;

HWND SetCapture(HWND hwnd) {
    UserState* u = UserIfRunning();
    if (!u || !LookUp(hwnd))
        return nullptr;
    HWND old = u->Capture;
    u->Capture = hwnd;
    if (old && old != hwnd && LookUp(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    UserState* u = UserIfRunning();
    if (!u)
        return FALSE;
    HWND old = u->Capture;
    u->Capture = nullptr;
    if (u->Moving && u->Moving->Window == old)
        u->Moving.reset();
    if (old && LookUp(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    UserState* u = UserIfRunning();
    return u && LookUp(u->Capture) ? u->Capture : nullptr;
}

HWND SetFocus(HWND hwnd) {
    UserState* u = UserIfRunning();
    if (!u)
        return nullptr;
    HWND old = LookUp(u->Focus) ? u->Focus : nullptr;
    if (!hwnd) {
        SetFocusInternal(nullptr);
        return old;
    }
    Window* w = LookUp(hwnd);
    // The keyboard belongs to the active window: only it and what is in it can take it.
    if (!w || !u->Active || TopLevelOf(*w).Handle != u->Active)
        return nullptr;
    SetFocusInternal(hwnd);
    return old;
}

HWND GetFocus() {
    UserState* u = UserIfRunning();
    return u && LookUp(u->Focus) ? u->Focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    UserState* u = UserIfRunning();
    Window* w = LookUp(hwnd);
    if (!u || !w)
        return nullptr;
    Window& top = TopLevelOf(*w);
    if (!CanBeActivated(top))
        return nullptr;
    HWND old = u->Active;
    Backend().ActivateSurface(top.Surface);
    Activate(&top, false);
    return old;
}

HWND GetActiveWindow() {
    UserState* u = UserIfRunning();
    return u && LookUp(u->Active) ? u->Active : nullptr;
}

BOOL GetCursorPos(POINT* p) {
    if (!p || !UserIfRunning())
        return FALSE;
    raster::Point at = Backend().PointerPosition();
    *p = POINT{at.X, at.Y};
    return TRUE;
}

short GetKeyState(int vk) {
    UserState* u = UserIfRunning();
    if (!u || vk < 0 || vk > 255)
        return 0;
    return u->KeysDown[std::size_t(vk)] ? short(0x8000) : short(0);
}
