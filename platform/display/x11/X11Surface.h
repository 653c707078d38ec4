#pragma once
// What the backend keeps of each of its top-level windows.
#include "platform/display/Backend.h"
#include "platform/display/x11/X11FrameExtents.h"

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace display {

struct X11Surface {
    SurfaceId Id = 0;
    SurfaceKind Kind = SurfaceKind::Normal;
    SurfaceId Owner = 0;
    Window Win = None;
    Pixmap Backing = None;
    raster::Rect Bounds; // where the program has put it (screen coordinates)
    // A manager may make the window larger than Bounds (matchbox fills the screen with it):
    // `Grown` is then its size on the server, else empty. The backing covers it (`Backed`, at
    // most the root's size), the part past the picture in `Face`, so that no tiles show.
    raster::Rect Grown;
    raster::Rect Backed;
    raster::Pixel Face = 0;
    std::string Title;
    std::string IconTitle;
    bool Shown = false;           // we asked for it to be mapped
    bool Grabbing = false;        // a pop-up menu holding the pointer and keyboard
    unsigned long MoveSerial = 0; // the request of our last move; older configures are stale
    // Places we asked for that the manager may still confirm, oldest first; the first one is the
    // last confirmed. A manager answers asynchronously, so a confirmation of an earlier move
    // can come after a later request has already been carried out.
    std::vector<raster::Point> OwnMoves;
    // The program's moves and sizes go out as one request, the last place, when the backend next
    // waits or sends another request of the program's: "Top, then Left" is one move on the
    // wire. `Sent`: where the server has the window, as we last asked
    // or the manager told.
    raster::Rect Sent;
    unsigned long RaiseOrder = 0;    // later raised (or shown) is higher within its layer
    bool ActivateWhenMapped = false; // activation asked for before the window could take it
    bool Reframed = false;           // a window manager has put it into a frame of its own
    // That frame's sides, learned when mapped: the window's own corner (`Bounds`) is that far
    // inside the frame's.
    FrameExtents Frame;
    // Where the window was before a new monitor moved it, and the work area then: the next
    // change places it from there, so that a turn of the screen whose work area comes in a step
    // of its own (the manager's, after the screen's) ends where a single change would.
    struct Anchor {
        raster::Rect Window, Work;
    };
    std::optional<Anchor> DesktopAnchor;
    // Where the window was when the manager moved it in answer to a change of the desktop that
    // FollowDesktop has not yet seen (xfwm4 pulls a window into a turned screen): judged from.
    std::optional<raster::Rect> BeforeChange;
    // Requests for _NET_WM_STATE_ABOVE since the last map or the last new manager: a manager that
    // keeps dropping the state is answered a few times, then believed.
    unsigned AboveRequests = 0;
    unsigned AboveGeneration = 0;
    bool AboveDropped = false; // the manager took the state away: we keep ourselves above
    // Raises over others' windows that covered it, where no manager keeps it above; bounded, as
    // another program that raises itself too would take turns with it for ever. Once spent, none
    // until others uncover it, it is shown again or a manager comes or goes.
    unsigned CoverRaises = 0;
    std::chrono::steady_clock::time_point CoverRaisesSince;
    bool CoverRaisesSpent = false;
    // Where the program put the window when it was shown; a manager that maps it elsewhere (i3
    // adds its decoration's offset to a floating window's place) is asked once to put it there.
    std::optional<raster::Point> AskedPlace;
    // Set at the next wait, once the frame that is ready has gone out: the property is the
    // icon's every pixel as a long, some 70 000 instructions and 32 KiB of requests.
    std::optional<std::vector<IconImage>> PendingIcon;

    bool Managed() const { return Kind != SurfaceKind::PopupMenu && Kind != SurfaceKind::Hint; }
    raster::Rect Size() const { return {0, 0, Bounds.Width(), Bounds.Height()}; }
    raster::Point Corner() const { return {Bounds.Left, Bounds.Top}; }
    // A point of the window (its coordinates) past the picture, in what a manager added.
    bool Beyond(raster::Point p) const { return !Size().Contains(p) && Grown.Contains(p); }
};

} // namespace display
