#include "platform/display/x11/X11Placement.h"
#include "platform/display/x11/X11WindowProperties.h"

#include <algorithm>

namespace display {

const X11Placement::DesktopState& X11Placement::Desktop() const {
    if (!FDesktopKnown) {
        FDesktop.Monitor = FConnection.PrimaryMonitor();
        FDesktop.Work = FConnection.WorkArea();
        FDesktop.Mapping.Origin = {FDesktop.Work.Left, FDesktop.Work.Top};
        FDesktopKnown = !Lost();
        FConnection.TakeDesktopChange(); // what was asked is current
    }
    return FDesktop;
}

void X11Placement::Place(X11Surface& s, raster::Rect bounds) {
    if (s.AskedPlace)
        s.AskedPlace = raster::Point{bounds.Left, bounds.Top}; // the latest ask counts
    if (s.Bounds == bounds)
        return;
    const raster::Rect old = s.Bounds;
    s.Bounds = bounds;
    FHeld = true;
    if (Lost() || (bounds.Width() == old.Width() && bounds.Height() == old.Height()))
        return;
    FPresenter.FitBacking(s, raster::Rect{0, 0, old.Width(), old.Height()});
}

// Only the server's own events: a synthetic one may be forged, and one from before our last
// request tells of a size we have since asked away.
void X11Placement::Resized(X11Surface& s, const XConfigureEvent& e) {
    if (e.send_event || e.serial < s.MoveSerial || Lost())
        return;
    const raster::Rect real{0, 0, e.width, e.height};
    const raster::Rect grown = s.Size().Contains(real) ? raster::Rect{} : real;
    if (grown == s.Grown)
        return;
    s.Grown = grown;
    FPresenter.FitBacking(s, s.Size());
}

// The hints follow every place, since some managers (i3) place a window by them when it is
// mapped.
void X11Placement::Send(X11Surface& s) {
    if (s.Bounds == s.Sent || Lost())
        return;
    const raster::Rect bounds = s.Bounds, sent = s.Sent;
    s.Sent = bounds;
    s.MoveSerial = NextRequest(Dpy());
    if (s.OwnMoves.size() >= 32)
        s.OwnMoves.erase(s.OwnMoves.begin());
    s.OwnMoves.push_back(s.Corner());
    if (bounds.Width() == sent.Width() && bounds.Height() == sent.Height()) {
        XMoveWindow(Dpy(), s.Win, bounds.Left, bounds.Top);
        if (s.Managed())
            SetFixedSize(FConnection, s.Win, bounds);
        return;
    }
    if (s.Managed())
        SetFixedSize(FConnection, s.Win, bounds);
    XMoveResizeWindow(Dpy(), s.Win, bounds.Left, bounds.Top, unsigned(std::max(1, bounds.Width())),
                      unsigned(std::max(1, bounds.Height())));
}

bool X11Placement::SendAll() {
    if (!FHeld)
        return false;
    FHeld = false;
    bool any = false;
    for (X11Surface& s : FSurfaces) {
        any = any || s.Bounds != s.Sent;
        Send(s);
    }
    return any;
}

void X11Placement::PlaceNow(X11Surface& s, raster::Rect bounds) {
    Place(s, bounds);
    Send(s);
    FConnection.Flush();
}

bool X11Placement::MovedByOthers(X11Surface& s, const XConfigureEvent& e, raster::Point& at) {
    // Events from before our last move tell of a place the window has already left.
    if (!s.Managed() || e.serial < s.MoveSerial)
        return false;
    at = {e.x, e.y};
    // A real event of a reframed window is relative to the frame; the manager's synthetic one,
    // and any of a window still in the root, is in screen coordinates.
    if (!e.send_event && s.Reframed) {
        Window child = None;
        XTranslateCoordinates(Dpy(), s.Win, FConnection.Root(), 0, 0, &at.X, &at.Y, &child);
    }
    // A confirmation of our own move is no news while the caller still believes in one of our
    // moves from then on; it is news after the manager moved the window in between.
    const raster::Point believed = s.Corner();
    auto own = std::find(s.OwnMoves.begin(), s.OwnMoves.end(), at);
    if (own != s.OwnMoves.end()) {
        s.OwnMoves.erase(s.OwnMoves.begin(), own); // kept: it may be confirmed twice
        if (std::find(s.OwnMoves.begin(), s.OwnMoves.end(), believed) != s.OwnMoves.end())
            return false;
    }
    if (at == believed)
        return false;
    // Any client can send a synthetic event, one with a false place too: the server says where
    // the window is.
    if (e.send_event && !WhereItIs(s, at))
        return false;
    if (at == believed)
        return false;
    s.Bounds = s.Bounds.Offset(at.X - s.Bounds.Left, at.Y - s.Bounds.Top);
    s.Sent = s.Bounds;
    return true;
}

// A manager has placed the window on mapping it, before the map: where it is now is where it
// put it. Elsewhere than asked, it is asked once more (a manager that honours the hints only on
// its own terms takes a request of a mapped window as it is), and the program told of the place
// it keeps.
bool X11Placement::PutWhereAsked(X11Surface& s, std::vector<InputEvent>& out) {
    if (!s.AskedPlace)
        return true;
    const raster::Point asked = *s.AskedPlace;
    s.AskedPlace.reset();
    if (!s.Reframed)
        return true;
    raster::Point now;
    Window child = None;
    if (!XTranslateCoordinates(Dpy(), s.Win, FConnection.Root(), 0, 0, &now.X, &now.Y, &child) ||
        Lost())
        return !Lost();
    if (now == asked)
        return true;
    const raster::Point believed = s.Corner();
    s.Bounds = s.Bounds.Offset(now.X - s.Bounds.Left, now.Y - s.Bounds.Top);
    s.Sent = s.Bounds;
    PlaceNow(s, s.Bounds.Offset(asked.X - now.X, asked.Y - now.Y));
    if (believed != asked) {
        InputEvent ev;
        ev.EventType = InputEvent::Type::Moved;
        ev.Surface = s.Id;
        ev.Screen = Map().FromScreen(asked);
        out.push_back(ev);
    }
    return true;
}

void X11Placement::FollowDesktop(std::vector<InputEvent>& out) {
    if (!FConnection.TakeDesktopChange() || !FDesktopKnown || Lost())
        return;
    const DesktopState before = FDesktop;
    FDesktop.Monitor = FConnection.PrimaryMonitor();
    FDesktop.Work = FConnection.WorkArea();
    FDesktop.Mapping.Origin = {FDesktop.Work.Left, FDesktop.Work.Top};
    if (FDesktop.Monitor == before.Monitor && FDesktop.Work == before.Work)
        return;
    for (X11Surface& s : FSurfaces) {
        if (!s.Managed())
            continue;
        const raster::Point was = before.Mapping.FromScreen(s.Corner());
        Place(s,
              KeepInside(s.Bounds, before.Work, FDesktop.Work, FDesktop.Monitor == before.Monitor));
        const raster::Point now = Map().FromScreen(s.Corner());
        if (now == was)
            continue;
        InputEvent ev;
        ev.EventType = InputEvent::Type::Moved;
        ev.Surface = s.Id;
        ev.Screen = now;
        out.push_back(ev);
    }
    // The places the backend chose go out at once, in one write, and none when nothing moved.
    if (SendAll())
        FConnection.Flush();
}

bool X11Placement::SeenAt(X11Surface& s, unsigned long serial, raster::Point origin) {
    // Before our last move was carried out, or with one still to send, the window's place is
    // on its way to what we believe.
    if (!s.Managed() || serial < s.MoveSerial || s.Bounds != s.Sent || origin == s.Corner())
        return false;
    s.Bounds = s.Bounds.Offset(origin.X - s.Bounds.Left, origin.Y - s.Bounds.Top);
    s.Sent = s.Bounds;
    return true;
}

bool X11Placement::WhereItIs(const X11Surface& s, raster::Point& at) {
    Window child = None;
    return XTranslateCoordinates(Dpy(), s.Win, FConnection.Root(), 0, 0, &at.X, &at.Y, &child) &&
           !Lost();
}

} // namespace display
