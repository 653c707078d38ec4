#include "platform/display/x11/X11Placement.h"
#include "platform/display/LargeWindow.h"
#include "platform/display/x11/X11WindowProperties.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <utility>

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

raster::Rect X11Placement::Admit(const X11Surface& s, raster::Rect bounds) {
    if (!s.Managed())
        return bounds;
    const raster::Rect kept = PlaceLargeWindow(bounds, Work(), Monitor());
    auto told = std::find(FAdmitted.begin(), FAdmitted.end(), s.Id);
    if (kept != bounds && told == FAdmitted.end())
        FAdmitted.push_back(s.Id);
    else if (kept == bounds && told != FAdmitted.end())
        FAdmitted.erase(told); // where the program asked, after all
    return kept;
}

void X11Placement::Put(X11Surface& s, raster::Rect asked) {
    const raster::Rect bounds = Admit(s, asked);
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
    const raster::Rect sent = s.Sent;
    s.Sent = s.Bounds;
    s.MoveSerial = NextRequest(Dpy());
    if (s.OwnMoves.size() >= 32)
        s.OwnMoves.erase(s.OwnMoves.begin());
    s.OwnMoves.push_back(s.Corner());
    const raster::Rect bounds = s.Bounds;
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
    Put(s, bounds);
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
    if (!e.send_event && s.Reframed)
        AskCorner(s, at);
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
    if (e.send_event && !AskCorner(s, at))
        return false;
    if (at == believed)
        return false;
    if (FConnection.DesktopChangePending() && !s.BeforeChange)
        s.BeforeChange = s.Bounds; // the manager's answer to a change FollowDesktop will judge
    s.Bounds = s.Bounds.Offset(at.X - s.Bounds.Left, at.Y - s.Bounds.Top);
    s.Sent = s.Bounds;
    return true;
}

bool X11Placement::AskCorner(const X11Surface& s, raster::Point& at) const {
    Window child = None;
    return XTranslateCoordinates(Dpy(), s.Win, FConnection.Root(), 0, 0, &at.X, &at.Y, &child) &&
           !Lost();
}

// Managers that frame a window anyway (twm, fvwm, herbstluftwm) set _NET_FRAME_EXTENTS, most of
// them; twm does not, and its frame is the root's child that holds ours.
bool X11Placement::LearnFrame(X11Surface& s) {
    if (!s.Managed())
        return true;
    const raster::Rect screen = Desktop().Monitor;
    std::optional<FrameExtents> frame;
    if (s.Reframed)
        frame = FrameFromProperty(
            FConnection.Cardinals(s.Win, FConnection.Atoms().NetFrameExtents, XA_CARDINAL), screen);
    if (s.Reframed && !frame) {
        const Window top = FConnection.TopLevelOf(s.Win);
        Window root = None;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        raster::Point at;
        if (top != None && top != s.Win &&
            XGetGeometry(Dpy(), top, &root, &x, &y, &width, &height, &border, &depth) &&
            AskCorner(s, at))
            frame = FrameFromTree(
                raster::Rect::FromSize(at.X, at.Y, s.Bounds.Width(), s.Bounds.Height()),
                raster::Rect::FromSize(x, y, int(width + 2 * border), int(height + 2 * border)),
                screen);
    }
    if (Lost())
        return false;
    s.Frame = frame.value_or(FrameExtents{});
    if (s.Frame != (FNewFrame ? *FNewFrame : FDesktop.Frame))
        FNewFrame = s.Frame;
    return true;
}

void X11Placement::FrameChanged(X11Surface& s) {
    // Until the map (while the asked place is kept) PutWhereAsked will learn it.
    if (!s.Shown || !s.Reframed || s.AskedPlace)
        return;
    // A new frame changes what is left of the work area: FollowDesktop takes it.
    LearnFrame(s);
}

// A manager has placed the window on mapping it, before the map: where it is now is where it
// put it, its frame now known. Elsewhere than asked, it is asked once more (a manager that
// honours the hints only on its own terms takes a request of a mapped window as it is), and the
// program told of the place it keeps.
bool X11Placement::PutWhereAsked(X11Surface& s, std::vector<InputEvent>& out) {
    if (!s.Managed())
        return true;
    if (!LearnFrame(s))
        return false;
    const std::optional<raster::Point> asked = std::exchange(s.AskedPlace, std::nullopt);
    if (!s.Reframed)
        return true;
    raster::Point now;
    if (!AskCorner(s, now))
        return !Lost();
    const raster::Point believed = s.Corner();
    s.Bounds = s.Bounds.Offset(now.X - s.Bounds.Left, now.Y - s.Bounds.Top);
    s.Sent = s.Bounds;
    const raster::Point kept = asked.value_or(now);
    if (kept != now)
        PlaceNow(s, s.Bounds.Offset(kept.X - now.X, kept.Y - now.Y));
    if (believed != kept)
        TellMoved(s, kept, out);
    return true;
}

void X11Placement::TellAdmitted(std::vector<InputEvent>& out) {
    for (SurfaceId id : std::exchange(FAdmitted, {}))
        if (const X11Surface* s = FSurfaces.Find(id))
            TellMoved(*s, s->Corner(), out);
}

void X11Placement::TellMoved(const X11Surface& s, raster::Point at,
                             std::vector<InputEvent>& out) const {
    InputEvent ev;
    ev.EventType = InputEvent::Type::Moved;
    ev.Surface = s.Id;
    ev.Screen = Map().FromScreen(at);
    out.push_back(ev);
}

void X11Placement::FollowDesktop(std::vector<InputEvent>& out) {
    if (!FAdmitted.empty())
        TellAdmitted(out);
    const bool desktop = FConnection.TakeDesktopChange();
    std::optional<FrameExtents> frame = std::exchange(FNewFrame, std::nullopt);
    if ((!desktop && !frame) || !FDesktopKnown || Lost())
        return;
    const DesktopState before = FDesktop;
    if (desktop) {
        FDesktop.Monitor = FConnection.PrimaryMonitor();
        FDesktop.Work = FConnection.WorkArea();
    }
    FDesktop.Frame = frame.value_or(FDesktop.Frame);
    // The program's origin is where a window's own corner goes with its frame in the corner of
    // the work area.
    const raster::Rect free = FDesktop.Frame.Shrink(FDesktop.Work);
    FDesktop.Mapping.Origin = {free.Left, free.Top};
    if (FDesktop.Monitor == before.Monitor && FDesktop.Work == before.Work &&
        FDesktop.Frame == before.Frame)
        return;
    const raster::Rect wasFree = before.Frame.Shrink(before.Work), isFree = Work();
    const bool monitor = FDesktop.Monitor != before.Monitor;
    for (X11Surface& s : FSurfaces) {
        if (!s.Managed())
            continue;
        const raster::Point was = before.Mapping.FromScreen(s.Corner());
        // A manager that publishes a work area (xfwm4) does so after the new screen, as a
        // change of its own: the step after a new monitor places the window as one change would.
        std::optional<X11Surface::Anchor> anchor = std::exchange(s.DesktopAnchor, std::nullopt);
        if (monitor)
            anchor.reset();
        const raster::Rect at = std::exchange(s.BeforeChange, std::nullopt).value_or(s.Bounds);
        const X11Surface::Anchor from = anchor.value_or(X11Surface::Anchor{at, wasFree});
        // On the same monitor a window follows its corner as panels come and go; the step after
        // a new monitor is judged as part of that change.
        const bool sameMonitor = !monitor && !anchor;
        const raster::Rect kept = KeepInside(from.Window, from.Work, isFree, sameMonitor);
        if (monitor && kept != at)
            s.DesktopAnchor = from;
        Put(s, kept);
        if (Map().FromScreen(s.Corner()) != was)
            TellMoved(s, s.Corner(), out);
    }
    FAdmitted.clear(); // told above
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

} // namespace display
