#pragma once
// The docks' struts, found in the window tree: a dock is a client window that reserves an edge
// of the screen (_NET_WM_STRUT_PARTIAL, or _NET_WM_STRUT), at the top of the tree or inside a
// manager's frame (one or two levels down).
#include "platform/display/WorkArea.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <vector>

namespace display {

struct StrutsFound {
    std::vector<Strut> Struts;
    std::vector<Window> Holders;    // the windows that have them
    std::vector<Window> HolderTops; // the root's children that hold those
};

// Walks three levels down from the root's children `top`, a batch of requests each. Windows
// may go while they are asked; their errors are expected and dropped.
StrutsFound FindStruts(xcb_connection_t* x, Atom strutPartial, Atom strut, raster::Rect root,
                       std::vector<Window> top);

// The items of a format-32 property of `type` in a reply (which it frees); empty when the
// property is absent or of another type.
std::vector<unsigned long> CardinalsIn(xcb_get_property_reply_t* reply, Atom type);

} // namespace display
