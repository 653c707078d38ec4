#pragma once
// Which of our windows is active, and the keyboard and pointer that pop-up menus hold.
// Activation follows the X focus (focus changes by grabs do not count). A click activates a
// managed window; Activate uses _NET_ACTIVE_WINDOW when the manager has it, else XSetInputFocus,
// and on a window not yet shown takes effect once it is mapped. Without a manager, hiding or
// destroying the active window activates its owner. A shown pop-up menu grabs the pointer and
// all keys; a submenu's grab returns to the menu below it when it closes.
#include "platform/display/Backend.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11SurfaceList.h"

#include <vector>

namespace display {

class X11Focus {
public:
    X11Focus(X11Connection& connection, X11SurfaceList& surfaces)
        : FConnection(connection), FSurfaces(surfaces) {}

    SurfaceId Active() const { return FActive; }
    void Activate(X11Surface& s, Time time);
    // The window can take the focus now (it was mapped, or its frame shown): an activation
    // asked for before is carried out.
    void Mapped(X11Surface& s);
    // A focus event of one of our windows: Activate and Deactivate events as the focus moves.
    void Changed(X11Surface& s, const XFocusChangeEvent& f, std::vector<InputEvent>& out);
    // The window is being hidden or destroyed: its grab goes, and the activation to its owner.
    void Leaving(X11Surface& s);
    // The window is gone.
    void Forget(SurfaceId id);

    void Grab(X11Surface& s);

private:
    void ReleaseGrab(X11Surface& s);
    // The menus' grab of the pointer or of the keyboard was refused.
    void Refused(bool pointer, bool keyboard);
    bool ButtonHeld();
    bool Viewable(const X11Surface& s);
    Window ActiveWindow();
    Display* Dpy() const { return FConnection.Dpy(); }

    X11Connection& FConnection;
    X11SurfaceList& FSurfaces;
    SurfaceId FActive = 0;
    // A refused grab has been told of since the first of the open menus was shown.
    bool FRefusalTold = false;
};

} // namespace display
