#pragma once
// Where our windows are: the platform's coordinates on the screen (based at the work area's
// corner, followed as the display changes), the program's moves and sizes sent once a turn with
// the manager's hints, and what a configure event or a map says of a place.
#include "platform/display/Backend.h"
#include "platform/display/DesktopMapping.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11FrameExtents.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/display/x11/X11SurfaceList.h"

#include <optional>
#include <vector>

namespace display {

class X11Placement {
public:
    X11Placement(X11Connection& connection, X11Presenter& presenter, X11SurfaceList& surfaces)
        : FConnection(connection), FPresenter(presenter), FSurfaces(surfaces) {}

    // The monitor and work area in screen coordinates: asked at the first need, then followed.
    // The work area the program is told of is less the manager's frame, so that a window of the
    // program's size placed inside it has its frame inside the real one.
    raster::Rect Monitor() const { return Desktop().Monitor; }
    raster::Rect Work() const { return Desktop().Frame.Shrink(Desktop().Work); }
    const DesktopMapping& Map() const { return Desktop().Mapping; }

    // Moves and sizes a window (screen coordinates) as the program asked. The backing follows at
    // once, for the frames drawn before the wait; the server is told by SendAll.
    void Place(X11Surface& s, raster::Rect bounds) {
        s.DesktopAnchor.reset();
        Put(s, bounds);
    }
    // Where a top-level window that the program puts at `bounds` goes: one larger than the work
    // area keeps its caption on the screen, and the program is told at the next FollowDesktop.
    raster::Rect Admit(const X11Surface& s, raster::Rect bounds);
    // Sends every pending place; true when there was one. Before the wait, before any event is
    // taken (a configure event is judged by the serial of our last move), and before any other
    // request of the program's, so that the server sees them in the program's order.
    bool SendAll();

    // A configure event of one of our managed windows: true, with the window's new place in
    // `at`, when someone else (the manager, another program) moved it.
    bool MovedByOthers(X11Surface& s, const XConfigureEvent& e, raster::Point& at);
    // A pointer event (request `serial`) showed the window's top-left at `origin` on the screen:
    // true when that is news, and then the window's place is taken from it. Compositors that
    // ignore a move say nothing of it (sway), and a configure event believed may be forged.
    bool SeenAt(X11Surface& s, unsigned long serial, raster::Point origin);
    // Tells the program that the window is now at `at` (screen coordinates).
    void TellMoved(const X11Surface& s, raster::Point at, std::vector<InputEvent>& out) const;
    // A configure event of one of our windows: its size on the server. A window that a manager
    // made larger than the program asked keeps its picture once, the rest in the face colour.
    void Resized(X11Surface& s, const XConfigureEvent& e);
    // The window was mapped: one that a manager put elsewhere than the program asked is asked
    // once more. False when the server is gone.
    bool PutWhereAsked(X11Surface& s, std::vector<InputEvent>& out);
    // The manager has told of a new frame around a mapped window (fluxbox tells a title bar at
    // first, then none): the work area and the origin the program is told of follow it.
    void FrameChanged(X11Surface& s);
    // The screen, the monitors or the docks have changed: a window no longer wholly inside the
    // work area comes back in at its corner, and every window whose place in the platform's
    // coordinates is new (the origin may have moved) is told so. So when the manager's frame
    // has changed what is left of the work area.
    void FollowDesktop(std::vector<InputEvent>& out);

private:
    struct DesktopState {
        raster::Rect Monitor, Work;
        DesktopMapping Mapping;
        FrameExtents Frame; // around the window last mapped
    };
    const DesktopState& Desktop() const;
    // Place, for the backend's own choices: the window keeps its anchor.
    void Put(X11Surface& s, raster::Rect bounds);
    // Sends the window's pending place, one request, and the hints for it.
    void Send(X11Surface& s);
    // A place the backend itself chooses while it handles events goes out at once.
    void PlaceNow(X11Surface& s, raster::Rect bounds);
    // Reads the frame that the manager has put around a window just mapped. False when the
    // server is gone.
    bool LearnFrame(X11Surface& s);
    // The window's own corner on the screen (inside the frame); false when it cannot be asked.
    bool AskCorner(const X11Surface& s, raster::Point& at) const;
    // Tells the program of the windows that Admit kept elsewhere than it asked.
    void TellAdmitted(std::vector<InputEvent>& out);
    Display* Dpy() const { return FConnection.Dpy(); }
    bool Lost() const { return FConnection.IsLost(); }

    X11Connection& FConnection;
    X11Presenter& FPresenter;
    X11SurfaceList& FSurfaces;
    mutable DesktopState FDesktop;
    mutable bool FDesktopKnown = false;
    // Some window may have a place not yet sent. Every wait and nearly every request of the
    // program's asks SendAll; most turns move nothing, and then it looks at no window.
    bool FHeld = false;
    // A frame learned at a map, for FollowDesktop to take.
    std::optional<FrameExtents> FNewFrame;
    std::vector<SurfaceId> FAdmitted;
};

} // namespace display
