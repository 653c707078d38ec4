// Coordinates: where windows and their client areas lie on the screen, mapping points between
// windows, the window rectangle of a client rectangle, and which window lies at a point.
#include "platform/win/user/UserState.h"

using namespace win;

BOOL GetWindowRect(HWND hwnd, RECT* r) {
    Window* w = LookUp(hwnd);
    if (!w || !r)
        return FALSE;
    raster::Rect s = WindowRectInSurface(*w);
    // The rectangle so far is relative to the top-level window's surface, so that surface's screen
    // origin is added to every edge.
    raster::Point o = SurfaceOriginOnScreen(TopLevelOf(*w));
    *r = RECT{s.Left + o.X, s.Top + o.Y, s.Right + o.X, s.Bottom + o.Y};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
    Window* w = LookUp(hwnd);
    if (!w || !r)
        return FALSE;
    raster::Rect c = ClientRectLocal(*w);
    *r = RECT{0, 0, c.Width(), c.Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
    Window* w = LookUp(hwnd);
    if (!w || !p)
        return FALSE;
    raster::Point o = ClientOriginOnScreen(*w);
    p->x += o.X;
    p->y += o.Y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
    Window* w = LookUp(hwnd);
    if (!w || !p)
        return FALSE;
    raster::Point o = ClientOriginOnScreen(*w);
    p->x -= o.X;
    p->y -= o.Y;
    return TRUE;
}

// Shifts the points by the difference of the two client origins; a null handle stands for the
// screen. From an origin at (100, 50) to one at (30, 20) the shift is (70, 30), so (5, 5) becomes
// (75, 35). An unknown window leaves the points untouched.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    raster::Point a, b;
    if (from) {
        Window* w = LookUp(from);
        if (!w)
            return 0;
        a = ClientOriginOnScreen(*w);
    }
    if (to) {
        Window* w = LookUp(to);
        if (!w)
            return 0;
        b = ClientOriginOnScreen(*w);
    }
    int dx = a.X - b.X;
    int dy = a.Y - b.Y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift is packed as two 16-bit halves, dx in the low one. 0 is also the answer when both
    // origins coincide, not just on failure.
    return int(MAKELPARAM(dx, dy));
}

BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL, DWORD exStyle) {
    // Our windows have no menu bars, so the menu flag changes nothing.
    if (!r)
        return FALSE;
    // The edges move outwards: with insets of 4, 23, 4 and 4, a client area of (0, 0, 200, 100)
    // gives (-4, -23, 204, 104).
    Insets in = NonClientInsets(style, exStyle);
    r->left -= in.Left;
    r->top -= in.Top;
    r->right += in.Right;
    r->bottom += in.Bottom;
    return TRUE;
}

HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags) {
    Window* w = LookUp(parent);
    if (!w)
        return nullptr;
    raster::Point p{client.x, client.y};
    if (!ClientRectLocal(*w).Contains(p))
        return nullptr;
    // Backwards, so where siblings overlap the later one in the list wins.
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
        Window* c = LookUp(*it);
        if (!c || !c->Rect.Contains(p))
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED))
            continue;
        return *it;
    }
    // Inside the client area but on no eligible child; a point outside it has already given null.
    return parent;
}

HWND WindowFromPoint(POINT screen) {
    if (!UserIfRunning())
        return nullptr;
    const Window* hit = FindTopLevelTopFirst([screen](const Window& top) {
        return (top.Style & WS_VISIBLE) && top.Rect.Contains(raster::Point{screen.x, screen.y});
    });
    if (!hit)
        return nullptr;
    HWND found = hit->Handle;
    // Goes down one level per round, converting the screen point afresh for each window. It stops
    // at a window that returns itself, or null because the point lies on its frame. Disabled
    // children are still found, since just the invisible ones are skipped.
    for (;;) {
        POINT p = screen;
        ScreenToClient(found, &p);
        HWND next = ChildWindowFromPointEx(found, p, CWP_SKIPINVISIBLE);
        if (!next || next == found)
            return found;
        found = next;
    }
}
