#pragma once
// The docks' struts, found in the window tree: a dock is a window that reserves an edge of the
// screen (_NET_WM_STRUT_PARTIAL, or _NET_WM_STRUT), at the top of the tree or inside a
// manager's frame (one or two levels down). A manager's own bar may be override-redirect
// (awesome's, herbstluftwm's panel) and counts as well.
#include "platform/display/WorkArea.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <vector>

namespace display {

struct StrutAtoms {
    Atom Partial, Plain;   // _NET_WM_STRUT_PARTIAL, _NET_WM_STRUT
    Atom WindowType, Dock; // _NET_WM_WINDOW_TYPE, _NET_WM_WINDOW_TYPE_DOCK
};

struct StrutsFound {
    std::vector<Strut> Struts;
    std::vector<Window> Holders;    // the windows that have them
    std::vector<Window> HolderTops; // the root's children that hold those
    // Viewable windows of the dock type that reserve nothing (yet): one may set its strut later.
    std::vector<Window> Docks;
};

// Walks three levels down from the root's children `top`, a batch of requests each. Windows
// may go while they are asked; their errors are expected and dropped.
StrutsFound FindStruts(xcb_connection_t* x, const StrutAtoms& atoms, raster::Rect root,
                       std::vector<Window> top);

// What one window is, in one batch of requests (none of them reported when it has gone).
struct DockLook {
    bool Dock = false;     // of the dock type
    bool Reserves = false; // with a well-formed strut
};
DockLook LookAtDock(xcb_connection_t* x, const StrutAtoms& atoms, raster::Rect root, Window w);

// The items of a format-32 property of `type` in a reply (which it frees); empty when the
// property is absent or of another type.
std::vector<unsigned long> CardinalsIn(xcb_get_property_reply_t* reply, Atom type);

} // namespace display
