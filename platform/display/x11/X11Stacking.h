#pragma once
// The order of our windows and staying on top. Under a window manager that keeps the state, the
// manager keeps the layers, and a topmost window asks again (a few times) for the state it drops.
// Without one the backend stacks its own windows: normal ones below topmost ones below pop-ups
// and hints, later raised or shown higher, a dialog with and above its owner. Wherever nobody
// keeps it above (no manager, one that does not know the state or drops it), a topmost window
// that another program's window covers raises itself, a bounded number of times.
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
    // The user clicked into the window: raised where nobody keeps the stacking, as a
    // click-to-focus manager would. A manager (twm too, which says nothing of itself) raises a
    // clicked window or not, as it is set; a raise asked of it would come after the menu that
    // the click opens, and over it.
    void Clicked(X11Surface& s);
    // The manager changed the state of a topmost window: it asks for the state again if dropped.
    void KeepAbove(X11Surface& s);
    // The manager deleted the window's state: an answer, not asked again.
    void StateDeleted(X11Surface& s);
    // Part of a topmost window became covered: where no manager keeps it above, raises our top
    // layers over another program's window that covers it (not over one on top by nature).
    void Covered(X11Surface& s);
    // The window is wholly in view again, by others' doing once it has stopped raising itself.
    void Uncovered(X11Surface& s);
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
    void RaiseThroughManager(int lowest);
    std::vector<X11Surface*> ShownFrom(int lowest); // top first
    bool UnderManager();
    // How others' windows lie over part of `s`: plain ones, and ones on top of the rest by nature
    // (a topmost window, a dock, a menu or tooltip).
    struct Cover {
        bool ByPlain = false;
        bool ByTopmost = false;
    };
    Cover CoverOf(const X11Surface& s);
    bool TakeCoverRaise(X11Surface& s);
    // Counts the window's raises over others from none again.
    static void ForgiveCoverRaises(X11Surface& s);
    Display* Dpy() const { return FConnection.Dpy(); }

    X11Connection& FConnection;
    X11SurfaceList& FSurfaces;
    unsigned long FRaiseCounter = 0;
};

} // namespace display
