#pragma once
// The order of our windows and staying on top. Under a window manager the manager keeps the
// layers, and a topmost window asks again (a few times) for the state a manager drops. Without
// one the backend stacks its own windows: normal ones below topmost ones below pop-ups and hints,
// later raised or shown higher, a dialog with and above its owner; a topmost window that another
// program's (not topmost) window covers raises itself.
#include "platform/display/Backend.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11SurfaceList.h"

namespace display {

class X11Stacking {
public:
    X11Stacking(X11Connection& connection, X11SurfaceList& surfaces)
        : FConnection(connection), FSurfaces(surfaces) {}

    // Maps the window raised, as the latest of its layer.
    void Map(X11Surface& s);
    // Raises the window (a dialog with its owners) within its layer.
    void Raise(X11Surface& s);
    // The manager changed the state of a topmost window: it asks for the state again if dropped.
    void KeepAbove(X11Surface& s);
    // Part of a topmost window became covered: without a manager, raises our top layers if
    // another program's window covers it.
    void Covered(X11Surface& s);
    // A manager came or went. Without one, nobody keeps our layers any more.
    void ManagerChanged();

private:
    struct Rank {
        int Layer;
        unsigned long Order;
        int Depth;
        auto operator<=>(const Rank&) const = default;
    };
    Rank RankOf(const X11Surface& s);
    void RestackOwn();
    void RaiseTopLayers();
    void RaiseInRankOrder(int lowest);
    bool CoveredByOthers(const X11Surface& s);
    Display* Dpy() const { return FConnection.Dpy(); }

    X11Connection& FConnection;
    X11SurfaceList& FSurfaces;
    unsigned long FRaiseCounter = 0;
};

} // namespace display
