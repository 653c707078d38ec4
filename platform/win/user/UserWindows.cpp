// The window tree: creation and destruction, parents and owners, z-order, visibility, enabling,
// position and size, styles and texts. Where windows lie on the screen is UserCoordinates.cpp's.
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserState.h"

#include <algorithm>
#include <cstring>

namespace win {

namespace {

constexpr int CascadeStep = 24;

// The lists run bottom to top, so the last entry is the topmost window. The result is the live
// list, not a copy: changing it restacks the siblings.
std::vector<HWND>& SiblingsOf(Window& w) {
    if (Window* p = ParentOf(w))
        return p->Children;
    return User().TopLevels;
}

// Finds the list through the window's current parent, so it has to run before Parent changes and
// while the parent can still be looked up. A handle that is not in the list leaves it unchanged.
void Unlink(Window& w) {
    auto& list = SiblingsOf(w);
    list.erase(std::remove(list.begin(), list.end(), w.Handle), list.end());
}

// A window does not count as its own ancestor, and owners are not followed, because ParentOf gives
// null for a top-level window.
bool IsAncestorOf(const Window& ancestor, const Window& w) {
    for (const Window* p = ParentOf(w); p; p = ParentOf(*p))
        if (p == &ancestor)
            return true;
    return false;
}

// The system's choice for CW_USEDEFAULT: a cascade from (24, 24) inside the work area, starting
// over where the next window would no longer fit.
raster::Point CascadePosition(int width, int height) {
    raster::Rect work = Backend().WorkArea();
    UserState& u = User();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // In a work area of 640 x 480 at the origin, a 320 x 240 window fits up to index 9, at
        // (240, 240). Index 10 would end at 264 + 240 = 504, so the index goes back to 0 and the
        // second attempt gives (24, 24).
        int step = CascadeStep * (u.CascadeIndex + 1);
        raster::Point p{work.Left + step, work.Top + step};
        if (p.X + width <= work.Right && p.Y + height <= work.Bottom) {
            ++u.CascadeIndex;
            return p;
        }
        u.CascadeIndex = 0;
    }
    // Reached when the window does not fit even at the first step. It is placed there all the
    // same, and the index counts that step as used.
    u.CascadeIndex = 1;
    return {work.Left + CascadeStep, work.Top + CascadeStep};
}

} // namespace

// Call it after Rect holds the new values, since the messages report what is stored there. A
// handler may destroy the window, so the handle is copied first and looked up again after a
// message, before the window is read.
void SendPositionMessages(Window& w, bool moved, bool sized) {
    HWND h = w.Handle;
    WINDOWPOS pos;
    pos.hwnd = h;
    pos.x = w.Rect.Left;
    pos.y = w.Rect.Top;
    pos.cx = w.Rect.Width();
    pos.cy = w.Rect.Height();
    pos.flags = (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    Window* again = LookUp(h);
    if (!again)
        return;
    if (moved) {
        // The client's top-left where the window lives: the parent's client area or the screen.
        Insets in = NonClientInsets(again->Style, again->ExStyle);
        SendMessage(h, WM_MOVE, 0,
                    MAKELPARAM(again->Rect.Left + in.Left, again->Rect.Top + in.Top));
    }
    again = LookUp(h);
    if (sized && again) {
        // WM_SIZE carries the size of the client area, whereas the WINDOWPOS above carries that of
        // the whole window.
        raster::Rect c = ClientRectLocal(*again);
        SendMessage(h, WM_SIZE, 0, MAKELPARAM(c.Width(), c.Height()));
    }
}

namespace {

// Showing a top-level window paints all of it first, so its first frame on screen is complete.
void ShowTopLevel(Window& w) {
    // The caller sets WS_VISIBLE beforehand; without it the check after painting returns and
    // nothing reaches the screen.
    InvalidateTree(w);
    PaintTreeNow(w);
    Window* again = LookUp(w.Handle);
    if (!again || !(again->Style & WS_VISIBLE))
        return;
    // The finished pixels are handed over before the surface appears. Raising comes last and also
    // moves the handle to the end of TopLevels, so a window that is shown becomes the top one of
    // its layer.
    PresentWhole(*again);
    Backend().ShowSurface(again->Surface);
    RaiseTopLevel(*again);
}

void DestroyOne(HWND hwnd);

// Children first, each completely, then the window itself.
void DestroyTree(HWND hwnd) {
    Window* w = LookUp(hwnd);
    if (!w)
        return;
    // Destroying a child sends messages, and their handlers can change this window's children or
    // destroy the window itself. So it is looked up afresh in each round and no iterator is held.
    // A destroyed child leaves the list through Unlink in DestroyOne.
    while (true) {
        w = LookUp(hwnd);
        if (!w || w->Children.empty())
            break;
        HWND child = w->Children.back();
        if (Window* c = LookUp(child); c && !c->Destroying) {
            // Set before the recursion, so that a handler calling DestroyWindow on this child gets
            // TRUE at once instead of starting a second destruction.
            c->Destroying = true;
            DestroyTree(child);
        } else {
            w->Children.pop_back(); // a stale entry must not stop the loop
        }
    }
    DestroyOne(hwnd);
}

// Both messages go out while the window is still in the table, so its handlers can use the handle.
// After each one the window is looked up again, because a handler may have finished the
// destruction already.
void DestroyOne(HWND hwnd) {
    Window* w = LookUp(hwnd);
    if (!w)
        return;
    KillWindowTimers(hwnd);
    ForgetInputOf(*w);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (!LookUp(hwnd))
        return;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    w = LookUp(hwnd);
    if (!w)
        return;
    KillWindowTimers(hwnd); // WM_DESTROY may have started one
    ForgetInputOf(*w);
    DropWindowDCs(hwnd);
    for (MSG& m : User().Input)
        if (m.hwnd == hwnd)
            m.hwnd = nullptr; // input for a window that has gone is dropped at dispatch
    // Unlinking comes before the removal from the table, so the sibling lists do not keep a handle
    // that no longer resolves; TopLevelsTopFirst dereferences its lookups without a check.
    Unlink(*w);
    // Saved now because w is not used after the table entry has been removed.
    display::SurfaceId surface = w->Surface;
    bool wasActive = User().Active == hwnd;
    if (surface) {
        User().BySurface.erase(surface);
        Backend().DestroySurface(surface);
    }
    User().Windows.Remove(hwnd);
    HeapRelease(HeapRecord::Window);
    // Activation is settled only after the window has left both the list and the table, so it
    // cannot be found there and chosen again.
    if (wasActive) {
        User().Active = nullptr;
        ReconcileActivation(false);
    }
}

} // namespace

// Gives null instead of failing when the window system is not running, so functions that begin
// with this lookup can return early before startup and after shutdown.
Window* LookUp(HWND hwnd) {
    UserState* u = UserIfRunning();
    return u ? u->Windows.Find(hwnd) : nullptr;
}

// An owner is not a parent: for a top-level window the result is null, which is what ends the
// upward walks in this file.
Window* ParentOf(const Window& w) {
    return w.IsChild() ? LookUp(w.Parent) : nullptr;
}

Window& TopLevelOf(Window& w) {
    Window* t = &w;
    while (Window* p = ParentOf(*t))
        t = p;
    return *t;
}

// The window and its whole chain of parents need WS_VISIBLE. A child with the bit set inside a
// hidden parent is therefore not shown, although ShowWindow still reports its own bit as the
// previous state.
bool IsShown(const Window& w) {
    for (const Window* p = &w; p; p = ParentOf(*p))
        if (!(p->Style & WS_VISIBLE))
            return false;
    return true;
}

// Looks at the parents too, unlike IsWindowEnabled, which tests the window's own bit alone: a
// button in a disabled panel is enabled but takes no input.
bool TakesInput(const Window& w) {
    for (const Window* p = &w; p; p = ParentOf(*p))
        if (p->Style & WS_DISABLED)
            return false;
    return true;
}

// The order of the tests is the precedence. A window with both WS_EX_TOOLWINDOW and WS_EX_TOPMOST
// is a Hint, and a popup becomes a Dialog only if it has an owner and none of the three extended
// styles.
display::SurfaceKind KindOf(DWORD style, DWORD exStyle, bool hasOwner) {
    if (exStyle & WS_EX_POPUPMENU)
        return display::SurfaceKind::PopupMenu;
    if (exStyle & WS_EX_TOOLWINDOW)
        return display::SurfaceKind::Hint;
    if (exStyle & WS_EX_TOPMOST)
        return display::SurfaceKind::Topmost;
    if ((style & WS_POPUP) && hasOwner)
        return display::SurfaceKind::Dialog;
    return display::SurfaceKind::Normal;
}

// A higher layer lies above a lower one, whatever the order in TopLevels. Only the direct owner's
// topmost bit is consulted, not that of the owner's owner.
int LayerOf(const Window& w) {
    switch (KindOf(w.Style, w.ExStyle, w.Owner != nullptr)) {
    case display::SurfaceKind::PopupMenu:
    case display::SurfaceKind::Hint:
        return TopLayer;
    case display::SurfaceKind::Topmost:
        return 1;
    default:
        break;
    }
    // A dialog shares its owner's layer.
    if (Window* o = LookUp(w.Owner); o && o != &w && (o->ExStyle & WS_EX_TOPMOST))
        return 1;
    return 0;
}

// The stable sort keeps the stacking order inside a layer. With TopLevels A, B, C from the bottom
// and only B topmost, the reversed list is C, B, A and the result B, C, A. Every handle in
// TopLevels has to resolve here.
std::vector<HWND> TopLevelsTopFirst() {
    std::vector<HWND> out(User().TopLevels.rbegin(), User().TopLevels.rend());
    std::stable_sort(out.begin(), out.end(),
                     [](HWND a, HWND b) { return LayerOf(*LookUp(a)) > LayerOf(*LookUp(b)); });
    return out;
}

// A null owner clears the link, and a child given as owner stands for its top-level window. If A
// owns B, making B the owner of A is refused: the walk from B reaches A. A refusal changes
// nothing.
bool SetOwner(Window& w, HWND owner) {
    Window* o = LookUp(owner);
    if (owner && !o)
        return false;
    if (o)
        o = &TopLevelOf(*o);
    // Owners are made before what they own, and a chain of owners never comes back round.
    for (Window* p = o; p; p = LookUp(p->Owner))
        if (p == &w)
            return false;
    w.Owner = o ? o->Handle : nullptr;
    if (w.Surface) {
        display::SurfaceKind kind = KindOf(w.Style, w.ExStyle, o != nullptr);
        Backend().SetSurfaceKind(w.Surface, kind,
                                 o && kind == display::SurfaceKind::Dialog ? o->Surface : 0);
    }
    return true;
}

// Only the order in the list changes, not the layer: in TopLevelsTopFirst a raised normal window
// still comes after the topmost ones.
void RaiseTopLevel(Window& w) {
    auto& list = User().TopLevels;
    list.erase(std::remove(list.begin(), list.end(), w.Handle), list.end());
    list.push_back(w.Handle);
    if (w.Surface)
        Backend().RaiseSurface(w.Surface);
}

} // namespace win

using namespace win;

namespace {

// What CW_USEDEFAULT leaves to the system: half the parent's client area or of the work area,
// and a child at its parent's origin or a top-level window on the cascade.
void ApplyDefaults(bool child, const Window* parent, int& x, int& y, int& width, int& height) {
    // One default dimension replaces both, so an explicit value for the other is lost. In a parent
    // with a client area of 300 x 200 the child becomes 150 x 100.
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
        raster::Rect work = child ? ClientRectLocal(*parent) : Backend().WorkArea();
        width = work.Width() / 2;
        height = work.Height() / 2;
    }
    // Clamping has to follow the test above: CW_USEDEFAULT is itself a negative int and would turn
    // into 0.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // x alone decides, and a y given beside a default x is ignored. The size has to be final by
    // now, because the cascade checks whether the window fits.
    if (x == CW_USEDEFAULT) {
        if (child) {
            x = 0;
            y = 0;
        } else {
            raster::Point p = CascadePosition(width, height);
            x = p.X;
            y = p.Y;
        }
    }
}

// A new top-level window's pixels and its surface on the backend; false when the backend makes
// no surface.
bool AttachSurface(Window& w, int width, int height) {
    UserState& u = User();
    w.Pixels = std::make_unique<raster::Surface>(width, height, 0xFFFFFF, Backend().SurfaceStore());
    display::SurfaceParams params;
    params.Kind = KindOf(w.Style, w.ExStyle, w.Owner != nullptr);
    params.Bounds = w.Rect;
    // Only a dialog is transient for its owner: an owned normal window stacks on its own.
    if (Window* owner = LookUp(w.Owner); owner && params.Kind == display::SurfaceKind::Dialog)
        params.Owner = owner->Surface;
    params.Title = w.Text;
    params.IconTitle = u.ApplicationTitle.empty() ? w.Text : u.ApplicationTitle;
    params.Face = ToPixel(GetSysColor(COLOR_BTNFACE));
    w.Surface = Backend().CreateSurface(params);
    // Nothing has been registered yet at this point, so the caller only has to undo the table
    // entry and the heap charge.
    if (w.Surface == 0)
        return false;
    // Needs w.Handle, which CreateWindowEx sets before it calls this function. The new window goes
    // in as the topmost of the list.
    u.BySurface[w.Surface] = w.Handle;
    u.TopLevels.push_back(w.Handle);
    GiveApplicationIcon(w);
    return true;
}

} // namespace

// The parent argument is the parent of a WS_CHILD window and otherwise names the owner. Results
// are null for an unknown class, a parent that does not resolve, a refused charge or surface, and
// a window that is gone before the call ends.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE, void* param) {
    UserState* u = UserIfRunning();
    if (!u)
        return nullptr;
    const WindowClass* cls = FindClass(className);
    if (!cls)
        return nullptr;
    bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = LookUp(parent);
    if (child && !parentWindow)
        return nullptr;
    if (parent && !parentWindow)
        return nullptr;
    // Charged after the argument checks, so their early returns have nothing to give back. From
    // here on a failure has to release the record, either directly below or through DestroyOne.
    if (!HeapCharge(HeapRecord::Window))
        return nullptr;

    auto object = std::make_unique<Window>();
    Window* w = object.get();
    w->Class = cls;
    w->Sequence = u->NextSequence++;
    w->Proc = cls->Proc;
    // The window starts hidden, even if the caller asked for WS_VISIBLE. If the bit were set
    // already, the ShowWindow call at the end would find no change and skip the painting and
    // showing.
    w->Style = style & ~WS_VISIBLE;
    w->ExStyle = exStyle;
    w->Text = windowName ? windowName : "";
    ApplyDefaults(child, parentWindow, x, y, width, height);
    w->Rect = raster::Rect::FromSize(x, y, width, height);
    if (child) {
        w->Parent = parent;
        // For a child the menu argument is its numeric identifier, which GWLP_ID reads back.
        w->Id = reinterpret_cast<LONG_PTR>(menu);
    } else if (parentWindow) {
        w->Owner = TopLevelOf(*parentWindow).Handle;
    }
    // Only the owning pointer moves into the table; the object stays where it is, so w can still
    // be used.
    HWND hwnd = u->Windows.Add(std::move(object));
    w->Handle = hwnd;

    if (child) {
        parentWindow->Children.push_back(hwnd);
    } else if (!AttachSurface(*w, width, height)) {
        u->Windows.Remove(hwnd);
        HeapRelease(HeapRecord::Window);
        return nullptr;
    }

    // The position and size are the resolved ones, without CW_USEDEFAULT, while the style still
    // has the WS_VISIBLE bit held back above.
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = style;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A result of -1 vetoes the creation. The window is complete by then, so it takes the normal
    // way out and gets WM_DESTROY and WM_NCDESTROY too.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!LookUp(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    // Showing sends messages as well, so the window may have gone since the last check.
    return LookUp(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = LookUp(hwnd);
    if (!w)
        return FALSE;
    // A handler may call this again for a window that is already on its way out; that counts as
    // success and does nothing.
    if (w->Destroying)
        return TRUE;
    w->Destroying = true;
    // Owned windows go first: a dialog does not outlive the window it belongs to.
    if (w->IsTopLevel()) {
        // Collected first, since each destruction changes TopLevels while it would be iterated.
        // The reverse pass takes the uppermost first, and the recursion reaches windows owned by
        // the owned ones.
        std::vector<HWND> owned;
        for (HWND t : User().TopLevels)
            if (Window* o = LookUp(t); o && o->Owner == hwnd && !o->Destroying)
                owned.push_back(t);
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            DestroyWindow(*it);
    }
    w = LookUp(hwnd);
    if (!w)
        return TRUE;
    if (w->IsChild() && IsShown(*w)) {
        // The area is measured while the child is still linked and visible, then invalidated with
        // the bit cleared, so that what lay beneath is repainted. A top-level window needs none of
        // this, as its surface goes with it.
        Window& top = TopLevelOf(*w);
        raster::Region area(WindowRectInSurface(*w));
        w->Style &= ~WS_VISIBLE;
        InvalidateArea(top, area);
    }
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return LookUp(hwnd) != nullptr;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = LookUp(hwnd);
    if (!w)
        return FALSE;
    bool was = (w->Style & WS_VISIBLE) != 0;
    bool show = cmd != SW_HIDE;
    bool activate = show && cmd != SW_SHOWNA && CanBeActivated(*w);
    // Without a change of state there is no WM_SHOWWINDOW and no repaint, but showing a visible
    // window again can still activate it.
    if (was == show) {
        if (activate && User().Active != hwnd)
            SetActiveWindow(hwnd);
        return was;
    }
    SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    w = LookUp(hwnd);
    if (!w)
        return was;
    if (show) {
        w->Style |= WS_VISIBLE;
        if (w->IsChild()) {
            // In a hidden parent only the bit is set. The child is painted later, when
            // ShowTopLevel invalidates the whole tree.
            if (IsShown(*w))
                InvalidateTree(*w);
        } else {
            if (activate)
                w->CaptionActive = true; // no inactive caption for a moment
            ShowTopLevel(*w);
            if (activate && LookUp(hwnd))
                SetActiveWindow(hwnd);
        }
    } else {
        if (w->IsChild()) {
            // Both values are taken before WS_VISIBLE is cleared, because IsShown would be false
            // afterwards and the uncovered area would not be repainted.
            bool wasShown = IsShown(*w);
            raster::Region area(WindowRectInSurface(*w));
            w->Style &= ~WS_VISIBLE;
            ClearUpdateTree(*w);
            if (wasShown)
                InvalidateArea(TopLevelOf(*w), area);
        } else {
            w->Style &= ~WS_VISIBLE;
            ClearUpdateTree(*w);
            Backend().HideSurface(w->Surface);
            if (User().Active == hwnd)
                ReconcileActivation(false);
        }
    }
    return was;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = LookUp(hwnd);
    return w && IsShown(*w);
}

// Returns whether the window was disabled before the call, not whether the call succeeded:
// enabling a disabled window gives TRUE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = LookUp(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = (w->Style & WS_DISABLED) != 0;
    if (wasDisabled == !enable)
        return wasDisabled;
    if (!enable) {
        // Sent while the window is still enabled, so that it can end a mode such as a drag first.
        // The handler may destroy it, hence the new lookup.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        w = LookUp(hwnd);
        if (!w)
            return wasDisabled;
        w->Style |= WS_DISABLED;
        // A disabled window cannot keep the keyboard.
        if (Window* f = LookUp(User().Focus); f && (f == w || IsAncestorOf(*w, *f)))
            SetFocusInternal(nullptr);
    } else {
        w->Style &= ~WS_DISABLED;
    }
    if (LookUp(hwnd))
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = LookUp(hwnd);
    return w && !(w->Style & WS_DISABLED);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Works in three stages: stacking order, then rectangle with its messages, then visibility. The
// flags switch the stages off or on separately.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = LookUp(hwnd);
    if (!w)
        return FALSE;
    // Taken before anything changes, because the old area has to be repainted after the window has
    // left it.
    Window& top = TopLevelOf(*w);
    bool shown = IsShown(*w);
    raster::Region oldArea(WindowRectInSurface(*w));

    if (!(flags & SWP_NOZORDER)) {
        auto& list = SiblingsOf(*w);
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            if (w->IsTopLevel()) {
                if (insertAfter == HWND_TOPMOST)
                    w->ExStyle |= WS_EX_TOPMOST;
                else
                    w->ExStyle &= ~WS_EX_TOPMOST;
            }
            // Both special values go on as a plain raise. A child gets no topmost bit and simply
            // moves above its siblings.
            insertAfter = HWND_TOP;
        }
        if (w->IsTopLevel() && insertAfter == HWND_TOP) {
            RaiseTopLevel(*w);
        } else {
            // Taken out first, so that the search below runs on the final list. With A, B, C from
            // the bottom, placing C after B leaves A, B and gives A, C, B. If insertAfter is not a
            // sibling, the window goes to the top.
            list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
            if (insertAfter == HWND_TOP) {
                list.push_back(hwnd);
            } else if (insertAfter == HWND_BOTTOM) {
                list.insert(list.begin(), hwnd);
            } else {
                auto at = std::find(list.begin(), list.end(), insertAfter);
                // Below `insertAfter`: just before it in a bottom-to-top list.
                list.insert(at == list.end() ? list.end() : at, hwnd);
            }
        }
        if (w->IsChild() && shown && !(flags & SWP_NOREDRAW)) {
            InvalidateArea(top, oldArea);
            InvalidateTree(*w);
        }
    }

    raster::Rect r = w->Rect;
    if (!(flags & SWP_NOMOVE))
        r = raster::Rect::FromSize(x, y, r.Width(), r.Height());
    // Starts from the origin chosen just above, so a move and a resize combine. Negative sizes
    // become 0.
    if (!(flags & SWP_NOSIZE))
        r = raster::Rect::FromSize(r.Left, r.Top, std::max(cx, 0), std::max(cy, 0));
    // Compared with the stored rectangle, so a call that changes nothing repaints nothing here and
    // sends no position messages.
    bool moved = r.Left != w->Rect.Left || r.Top != w->Rect.Top;
    bool sized = r.Width() != w->Rect.Width() || r.Height() != w->Rect.Height();
    if (moved || sized) {
        w->Rect = r;
        if (w->IsTopLevel()) {
            // A mere move keeps the pixels and only shifts the surface. After a resize the
            // recorded damage belongs to the old pixels, so it is dropped and a shown tree is
            // invalidated whole.
            if (sized) {
                w->Pixels->Resize(r.Width(), r.Height(), 0xFFFFFF);
                w->Damage = {};
                if (shown)
                    InvalidateTree(*w);
            }
            Backend().MoveSurface(w->Surface, r);
        } else if (shown && !(flags & SWP_NOREDRAW)) {
            InvalidateArea(top, oldArea);
            InvalidateTree(*w);
        }
        SendPositionMessages(*w, moved, sized);
    }
    // The position messages may have destroyed the window. If both flags are given below, showing
    // wins over hiding.
    if (!LookUp(hwnd))
        return TRUE;
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

HWND GetParent(HWND hwnd) {
    Window* w = LookUp(hwnd);
    if (!w)
        return nullptr;
    return w->IsChild() ? w->Parent : w->Owner;
}

// Returns the previous parent, or null when the move is refused. Rect stays as it is, so the child
// keeps its offset, now measured in the new parent, and becomes the topmost child there.
HWND SetParent(HWND child, HWND newParent) {
    Window* w = LookUp(child);
    Window* p = LookUp(newParent);
    // Only child windows move between parents: a top-level window has a surface of its own.
    if (!w || !p || !w->IsChild() || p == w || IsAncestorOf(*w, *p))
        return nullptr;
    HWND old = w->Parent;
    if (IsShown(*w))
        InvalidateArea(TopLevelOf(*w), raster::Region(WindowRectInSurface(*w)));
    // Has to precede the new Parent value, or Unlink would search the new parent's list and leave
    // a second entry in the old one.
    Unlink(*w);
    w->Parent = newParent;
    p->Children.push_back(child);
    if (IsShown(*w))
        InvalidateTree(*w);
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = LookUp(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_OWNER)
        return w->IsTopLevel() ? w->Owner : nullptr;
    // The last entry is the topmost child.
    if (cmd == GW_CHILD)
        return w->Children.empty() ? nullptr : w->Children.back();
    const std::vector<HWND> list =
        w->IsTopLevel() ? TopLevelsTopFirst()
                        : std::vector<HWND>(SiblingsOf(*w).rbegin(), SiblingsOf(*w).rend());
    // `list` is top first.
    auto at = std::find(list.begin(), list.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return list.empty() ? nullptr : list.front();
    case GW_HWNDLAST:
        return list.empty() ? nullptr : list.back();
    // Next means one lower in the stacking order: for siblings A, B, C from the bottom the list is
    // C, B, A, and the one after B is A.
    case GW_HWNDNEXT:
        return at != list.end() && at + 1 != list.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV:
        return at != list.end() && at != list.begin() ? *(at - 1) : nullptr;
    default:
        return nullptr;
    }
}

// The text is not stored here but by whatever handles WM_SETTEXT, whose result is returned. A null
// text is sent as an empty one.
BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!LookUp(hwnd))
        return FALSE;
    return BOOL(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPSTR buf, int size) {
    Window* w = LookUp(hwnd);
    if (!buf || size <= 0)
        return 0;
    buf[0] = '\0';
    if (!w)
        return 0;
    // One byte is kept for the terminator. For the bytes 61 C3 A9 and a size of 3, n starts at 2,
    // but byte 2 continues a character, so n drops to 1 and only the first letter is copied.
    std::size_t n = std::min<std::size_t>(w->Text.size(), std::size_t(size - 1));
    // Never cut a character in two.
    while (n > 0 && n < w->Text.size() && (static_cast<unsigned char>(w->Text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buf, w->Text.data(), n);
    buf[n] = '\0';
    return int(n);
}

// Counts bytes without the terminator, so a buffer for GetWindowText needs one more.
int GetWindowTextLength(HWND hwnd) {
    Window* w = LookUp(hwnd);
    return w ? int(w->Text.size()) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = LookUp(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return LONG_PTR(w->Style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->ExStyle);
    case GWLP_USERDATA:
        return w->UserData;
    case GWLP_ID:
        return w->Id;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->Proc);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->IsTopLevel() ? w->Owner : w->Parent);
    default:
        return 0;
    }
}

// Returns the previous value, so 0 can mean a failure or simply that the old value was 0.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = LookUp(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        Insets before = NonClientInsets(w->Style, w->ExStyle);
        // WS_CHILD decides where a window lives; it cannot change after creation.
        w->Style = (DWORD(value) & ~WS_CHILD) | (w->Style & WS_CHILD);
        Insets after = NonClientInsets(w->Style, w->ExStyle);
        MarkFrameDirty(*w);
        // A frame of another width at the top or left shifts the client area and the children with
        // it, so redrawing the frame alone would not do.
        if (before.Top != after.Top || before.Left != after.Left)
            if (IsShown(*w))
                InvalidateTree(*w);
        break;
    }
    case GWL_EXSTYLE:
        w->ExStyle = DWORD(value);
        MarkFrameDirty(*w);
        break;
    case GWLP_USERDATA:
        w->UserData = value;
        break;
    case GWLP_ID:
        w->Id = value;
        break;
    case GWLP_WNDPROC:
        // A zero value keeps the present procedure, so a window is not left without one; the old
        // value is still returned.
        if (value)
            w->Proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HWNDPARENT:
        if (!w->IsTopLevel() || !SetOwner(*w, reinterpret_cast<HWND>(value)))
            return 0;
        break;
    default:
        return 0;
    }
    return old;
}
