// Painting: update regions, visible regions, the paint messages, window device contexts and
// presenting what was drawn.
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserState.h"

#include <algorithm>

namespace win {

namespace {

// Turns invalidated areas into paint messages, and drawn pixels into what the display shows. Each
// window keeps an update region in client coordinates with an erase and a frame flag; invalidating
// adds to them, validating and BeginPaint take from them. FindWindowToPaint searches for a window
// with work, and PaintNow sends it the messages. Drawing goes through contexts clipped to the
// visible region, whose damage is gathered per top-level window in surface coordinates until
// PresentDamage hands it to the backend. A sent message can destroy windows, so handles are looked
// up again afterwards.
raster::Rect FromRECT(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}
RECT ToRECT(const raster::Rect& r) {
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

// Parts outside the client area are cut off: with a client of 100 by 80, (90, 70, 120, 100)
// becomes (90, 70, 100, 80). `erase` can only raise the flag, so an earlier request to erase
// survives a later call without one.
void Invalidate(Window& w, const raster::Region& clientArea, bool erase) {
    raster::Region r = clientArea;
    r.Intersect(ClientRectLocal(w));
    if (r.IsEmpty())
        return;
    w.Update.Add(r);
    if (erase)
        w.Erase = true;
    User().MayNeedPaint = true;
    WakeWaiting();
}

void Validate(Window& w, const RECT* r) {
    if (!r) {
        w.Update.Clear();
        w.Erase = false;
        return;
    }
    // While some of the region is left, the erase request stays for that rest.
    w.Update.Subtract(FromRECT(*r));
    if (w.Update.IsEmpty())
        w.Erase = false;
}

// The window and, with `children`, everything in it.
template <typename F> void ForTree(Window& w, bool children, F f) {
    // The handle is taken before `f` runs, because `f` may send messages that destroy the window
    // and leave `w` dangling.
    HWND h = w.Handle;
    f(w);
    if (!children)
        return;
    Window* again = LookUp(h);
    if (!again)
        return;
    // A copy, as `f` may create, destroy or reorder children during the walk; those gone by their
    // turn are skipped.
    std::vector<HWND> kids = again->Children;
    for (HWND c : kids)
        if (Window* child = LookUp(c))
            ForTree(*child, true, f);
}

// A window passes when it is the filter window or lies anywhere below it; no filter lets every
// window pass.
bool InFilter(const Window& w, HWND filter) {
    if (!filter)
        return true;
    for (const Window* p = &w; p; p = ParentOf(*p))
        if (p->Handle == filter)
            return true;
    return false;
}

// A hidden window ends the search of its whole subtree. Children are tried from the end of the
// list, so the topmost comes first.
Window* FindInTree(Window& w, HWND filter) {
    if (!(w.Style & WS_VISIBLE))
        return nullptr;
    if (NeedsPaint(w) && InFilter(w, filter))
        return &w;
    for (auto it = w.Children.rbegin(); it != w.Children.rend(); ++it)
        if (Window* c = LookUp(*it))
            if (Window* found = FindInTree(*c, filter))
                return found;
    return nullptr;
}

void CollectFrom(LiveDc& live) {
    raster::Rect d = SurfaceDCDamage(live.Dc);
    if (d == live.Collected)
        return;
    // The rectangle is remembered so that an unchanged one is not passed on twice. Cutting it to
    // the surface keeps Damage within the pixels there are to present.
    live.Collected = d;
    if (Window* top = LookUp(live.TopLevel))
        top->Damage = top->Damage.Union(d.Intersect(top->Pixels->Bounds()));
}

// Sends WM_ERASEBKGND through a context clipped to what is to be painted; true when erased.
bool EraseNow(Window& w, const raster::Region& clientArea) {
    // The region comes in client coordinates, while MakeWindowDC wants its limit in surface
    // coordinates.
    raster::Region limit = clientArea;
    raster::Rect c = ClientRectInSurface(w);
    limit.Offset(c.Left, c.Top);
    HDC dc = MakeWindowDC(w, true, &limit);
    if (!dc)
        return false;
    HWND h = w.Handle;
    bool erased = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
    ReleaseWindowDC(dc);
    return erased;
}

} // namespace

raster::Region VisibleRegion(const Window& w, bool clientOnly) {
    if (!IsShown(w))
        return {};
    raster::Region r(clientOnly ? ClientRectInSurface(w) : WindowRectInSurface(w));
    // Climbs to the top-level window. At each level the parent's client area clips the region and
    // the siblings later in the list, which lie above, are cut out. A window at (10, 10, 60, 60)
    // in a client (0, 0, 50, 100) gives (10, 10, 50, 60); a sibling above at (40, 0, 100, 100)
    // leaves (10, 10, 40, 60).
    for (const Window* c = &w; const Window* p = ParentOf(*c); c = p) {
        r.Intersect(ClientRectInSurface(*p));
        auto at = std::find(p->Children.begin(), p->Children.end(), c->Handle);
        for (auto it = at == p->Children.end() ? at : at + 1; it != p->Children.end(); ++it)
            if (Window* s = LookUp(*it); s && (s->Style & WS_VISIBLE))
                r.Subtract(WindowRectInSurface(*s));
    }
    // The window's own visible children are cut out too, so a parent does not draw over them.
    for (HWND ch : w.Children)
        if (Window* c = LookUp(ch); c && (c->Style & WS_VISIBLE))
            r.Subtract(WindowRectInSurface(*c));
    return r;
}

void InvalidateArea(Window& top, const raster::Region& area) {
    ForTree(top, true, [&](Window& w) {
        if (!IsShown(w))
            return;
        raster::Region whole = VisibleRegion(w, false);
        whole.Intersect(area);
        if (whole.IsEmpty())
            return;
        // Splits the area into client and frame. With the window at (0, 0, 100, 100), its client
        // at (4, 24, 96, 96) and the area (0, 20, 50, 40), the client part is (4, 24, 50, 40), or
        // (0, 0, 46, 16) in client coordinates. The rest touches the frame, which has no region of
        // its own and is redrawn whole.
        raster::Rect c = ClientRectInSurface(w);
        raster::Region client = whole;
        client.Intersect(c);
        whole.Subtract(c);
        if (!whole.IsEmpty())
            MarkFrameDirty(w);
        client.Offset(-c.Left, -c.Top);
        Invalidate(w, client, true);
    });
}

void InvalidateTree(Window& w) {
    ForTree(w, true, [](Window& x) {
        if (!IsShown(x))
            return;
        MarkFrameDirty(x);
        Invalidate(x, raster::Region(ClientRectLocal(x)), true);
    });
}

// MayNeedPaint is left as it is; the next unfiltered search that finds nothing lowers it.
void ClearUpdateTree(Window& w) {
    ForTree(w, true, [](Window& x) {
        x.Update.Clear();
        x.Erase = false;
        x.FrameDirty = false;
    });
}

bool NeedsPaint(const Window& w) {
    return !w.Update.IsEmpty() || w.FrameDirty;
}

// The shared flag has to go up as well, or FindWindowToPaint returns without searching.
void MarkFrameDirty(Window& w) {
    w.FrameDirty = true;
    User().MayNeedPaint = true;
}

Window* FindWindowToPaint(HWND filter) {
    UserState& u = User();
    if (!u.MayNeedPaint)
        return nullptr;
    Window* found = nullptr;
    FindTopLevelTopFirst([&](Window& top) {
        // The window found may be a child, so it is kept here; FindTopLevelTopFirst itself returns
        // only the top-level window.
        found = FindInTree(top, filter);
        return found != nullptr;
    });
    // Only a search of every window may say that none needs painting.
    if (!found && !filter)
        u.MayNeedPaint = false;
    return found;
}

void PaintNow(Window& w) {
    HWND h = w.Handle;
    if (!IsShown(w))
        return;
    if (w.FrameDirty) {
        // Cleared before sending, so that a frame marked dirty again by the handler is not lost.
        w.FrameDirty = false;
        SendMessage(h, WM_NCPAINT, 0, 0);
    }
    // The frame's handler may have destroyed, hidden or validated the window, so everything is
    // checked afresh. The update region is not emptied here; BeginPaint or validating does that.
    Window* again = LookUp(h);
    if (again && !again->Update.IsEmpty() && IsShown(*again))
        SendMessage(h, WM_PAINT, 0, 0);
}

void PaintTreeNow(Window& w) {
    ForTree(w, true, [](Window& x) { PaintNow(x); });
}

// The context's origin is the client corner or the outer corner, depending on `clientOnly`.
// `limit` is in surface coordinates and can only narrow the visible region. The context is listed
// in Dcs so that its damage can be collected, and it must end through ReleaseWindowDC or
// DropWindowDCs.
HDC MakeWindowDC(Window& w, bool clientOnly, const raster::Region* limit) {
    Window& top = TopLevelOf(w);
    raster::Region clip = VisibleRegion(w, clientOnly);
    if (limit)
        clip.Intersect(*limit);
    raster::Rect origin = clientOnly ? ClientRectInSurface(w) : WindowRectInSurface(w);
    HDC dc = CreateSurfaceDC(top.Pixels.get(), {origin.Left, origin.Top}, clip);
    if (dc)
        User().Dcs.push_back(LiveDc{dc, w.Handle, top.Handle, {}});
    return dc;
}

bool ReleaseWindowDC(HDC hdc) {
    UserState* u = UserIfRunning();
    if (!u || !hdc)
        return false;
    auto it =
        std::find_if(u->Dcs.begin(), u->Dcs.end(), [&](const LiveDc& d) { return d.Dc == hdc; });
    if (it == u->Dcs.end())
        return false;
    // The damage must be read before the context is deleted.
    CollectFrom(*it);
    u->Dcs.erase(it);
    DeleteSurfaceDC(hdc);
    return true;
}

void DropWindowDCs(HWND hwnd) {
    UserState& u = User();
    for (auto it = u.Dcs.begin(); it != u.Dcs.end();) {
        // A window's surface goes with its top-level window, so its contexts go too.
        if (it->Window == hwnd || it->TopLevel == hwnd) {
            // Damage still counts for a top-level window that can be looked up, which matters when
            // only a child is going.
            CollectFrom(*it);
            DeleteSurfaceDC(it->Dc);
            it = u.Dcs.erase(it);
        } else {
            ++it;
        }
    }
}

void CollectDamage() {
    for (LiveDc& d : User().Dcs)
        CollectFrom(d);
}

void PresentDamage() {
    UserState* u = UserIfRunning();
    if (!u)
        return;
    CollectDamage();
    // By index: safe should presenting ever change the list, and no copy of it.
    for (std::size_t i = 0; i < u->TopLevels.size(); ++i) {
        Window* w = LookUp(u->TopLevels[i]);
        if (!w || w->Damage.IsEmpty())
            continue;
        raster::Rect dirty = w->Damage;
        // Cleared before presenting, so that damage added meanwhile waits for the next round.
        w->Damage = {};
        Backend().Present(w->Surface, *w->Pixels, dirty);
    }
}

void PresentWhole(Window& top) {
    // Collecting first marks the contexts' damage as passed on; clearing then drops it, since the
    // whole surface is presented anyway.
    CollectDamage();
    top.Damage = {};
    Backend().Present(top.Surface, *top.Pixels, top.Pixels->Bounds());
}

} // namespace win

using namespace win;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = LookUp(hwnd);
    if (!w || !ps)
        return nullptr;
    // A frame still waiting is drawn first, as a program may call BeginPaint without PaintNow
    // having run.
    if (w->FrameDirty && IsShown(*w)) {
        w->FrameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 0, 0);
        w = LookUp(hwnd);
        if (!w)
            return nullptr;
    }
    // The region and the erase flag are taken before any drawing, so whatever is invalidated
    // during the erase or the painting stays for the next WM_PAINT.
    raster::Region update = std::move(w->Update);
    w->Update.Clear();
    bool erase = w->Erase;
    w->Erase = false;
    raster::Rect c = ClientRectInSurface(*w);
    raster::Region limit = update;
    limit.Offset(c.Left, c.Top);
    HDC dc = MakeWindowDC(*w, true, &limit);
    ps->hdc = dc;
    // These are only the bounds: updates at (0, 0, 10, 10) and (50, 50, 60, 60) give (0, 0, 60,
    // 60), while the context still clips to the two squares.
    ps->rcPaint = ToRECT(update.Bounds());
    ps->fErase = FALSE;
    if (!dc)
        return nullptr;
    if (erase)
        ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

// The context alone identifies the painting, so the window handle is ignored. Nothing is presented
// here.
BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc)
        ReleaseWindowDC(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd)
        return UserIfRunning() ? CreateDC("DISPLAY", nullptr, nullptr, nullptr) : nullptr;
    Window* w = LookUp(hwnd);
    return w ? MakeWindowDC(*w, true, nullptr) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = LookUp(hwnd);
    return w ? MakeWindowDC(*w, false, nullptr) : nullptr;
}

// Mirrors GetDC: without a window the context came from CreateDC, is not in Dcs and is deleted
// directly.
int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hwnd)
        return DeleteDC(hdc) ? 1 : 0;
    return ReleaseWindowDC(hdc) ? 1 : 0;
}

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
    if (!hwnd) {
        if (!UserIfRunning())
            return FALSE;
        // Without a window, `r` and `erase` are ignored, and every shown top-level window is
        // repainted with its children and frames.
        for (HWND t : User().TopLevels)
            if (Window* w = LookUp(t); w && IsShown(*w))
                InvalidateTree(*w);
        return TRUE;
    }
    Window* w = LookUp(hwnd);
    if (!w)
        return FALSE;
    // What cannot be seen needs no painting; showing it paints it whole.
    if (!IsShown(*w))
        return TRUE;
    Invalidate(*w, raster::Region(r ? FromRECT(*r) : ClientRectLocal(*w)), erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* r) {
    Window* w = LookUp(hwnd);
    if (!w)
        return FALSE;
    Validate(*w, r);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase) {
    Window* w = LookUp(hwnd);
    if (!w)
        return FALSE;
    raster::Rect b = w->Update.Bounds();
    if (r)
        *r = w->Update.IsEmpty() ? RECT{} : ToRECT(b);
    if (w->Update.IsEmpty())
        return FALSE;
    if (erase && w->Erase) {
        // Lowered before the message, so that BeginPaint does not erase the same area again.
        w->Erase = false;
        raster::Region area = w->Update;
        EraseNow(*w, area);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = LookUp(hwnd);
    if (!w)
        return FALSE;
    // Only this window is painted, not its children, and the result is presented at once.
    if (IsShown(*w) && NeedsPaint(*w)) {
        PaintNow(*w);
        PresentDamage();
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* r, void*, UINT flags) {
    if (!UserIfRunning())
        return FALSE;
    std::vector<HWND> targets;
    if (hwnd) {
        if (!LookUp(hwnd))
            return FALSE;
        targets.push_back(hwnd);
    } else {
        // Copied because painting one target can change the list. A rectangle has no meaning here,
        // as it would need one window's client coordinates.
        targets = User().TopLevels;
        r = nullptr;
    }
    bool children = (flags & RDW_ALLCHILDREN) != 0;
    for (HWND t : targets) {
        Window* root = LookUp(t);
        if (!root)
            continue;
        // `r` is in the client coordinates of the window named; each child gets its part.
        raster::Region area;
        if (r) {
            raster::Rect c = ClientRectInSurface(*root);
            area = raster::Region(FromRECT(*r).Offset(c.Left, c.Top));
        }
        // With the root's client at (10, 30), `r` of (0, 0, 50, 50) becomes the area (10, 30, 60,
        // 80). A child whose client is (40, 40, 100, 100) gets (40, 40, 60, 80), or (0, 0, 20, 40)
        // in its own coordinates.
        ForTree(*root, children, [&](Window& w) {
            raster::Rect c = ClientRectInSurface(w);
            raster::Region part = r ? area : raster::Region(c);
            part.Intersect(c);
            part.Offset(-c.Left, -c.Top);
            if (flags & RDW_INVALIDATE) {
                if (IsShown(w)) {
                    Invalidate(w, part, (flags & RDW_ERASE) && !(flags & RDW_NOERASE));
                    if (flags & RDW_FRAME)
                        MarkFrameDirty(w);
                }
            } else if (flags & RDW_VALIDATE) {
                if (r) {
                    // Two rectangles intersect in a rectangle, so taking the bounds loses nothing.
                    RECT pr = ToRECT(part.Bounds());
                    Validate(w, &pr);
                } else {
                    Validate(w, nullptr);
                    if (flags & RDW_FRAME)
                        w.FrameDirty = false;
                }
            }
        });
        // Painting at once takes precedence over RDW_ERASENOW, since BeginPaint erases as well.
        if (flags & RDW_UPDATENOW) {
            if (Window* again = LookUp(t)) {
                if (children)
                    PaintTreeNow(*again);
                else
                    PaintNow(*again);
            }
        } else if (Window* again = LookUp(t); again && (flags & RDW_ERASENOW)) {
            ForTree(*again, children, [](Window& w) {
                if (w.Erase && IsShown(w)) {
                    w.Erase = false;
                    raster::Region area = w.Update;
                    EraseNow(w, area);
                }
            });
        }
    }
    if (flags & RDW_UPDATENOW)
        PresentDamage();
    return TRUE;
}
