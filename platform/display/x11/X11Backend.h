#pragma once
// The X11 backend: top-level surfaces as X windows on the display named by DISPLAY.
//
// Windows. Each surface is an X window of exactly its size (our frame is part of the pixels), on
// a 24- or 32-bit TrueColor visual. Its pixels live on in a server-side pixmap that is also the
// window's background, so uncovered parts come back without a repaint; Present sends only the
// dirty rectangle. Surfaces made in SurfaceStore() live in memory shared with a local server,
// which then copies the rectangle from there (MIT-SHM); other surfaces are sent with XPutImage.
// Normal, Topmost and Dialog surfaces are managed: undecorated (Motif hints), fixed size (min =
// max), placed by their own top-left (static gravity), the hints kept at the current place;
// Topmost asks for _NET_WM_STATE_ABOVE before every map and again, a few times after each map or
// new manager, when a manager that knows the state drops it; a Dialog is transient for its owner
// and modal (SetSurfaceKind makes a surface one while it is hidden).
//
// Coordinates. The platform's (0, 0) is the top-left of the primary monitor's work area (the
// monitor less the docks' struts, within _NET_WORKAREA); DesktopMapping converts. When the
// screen, the monitors or the docks change, a window no longer inside the work area is moved back
// at its corner, and every window whose place in the platform's coordinates changed is Moved.
// PopupMenu and Hint surfaces are override-redirect; a shown pop-up menu grabs the pointer (clicks
// elsewhere reach it, in its coordinates) and all keys, and a submenu's grab returns to the menu
// below it when it closes.
//
// Stacking. Under a window manager the manager keeps the layers. Without one the backend stacks
// its own windows: normal ones below topmost ones below pop-ups and hints, later raised or shown
// higher, a dialog with and above its owner; a click raises the window; a topmost window that
// another program's (not topmost) window covers raises itself.
//
// Activation follows the X focus (focus changes by grabs do not count): Activate/Deactivate as
// it moves, ActiveSurface() 0 while another program has it. A click activates a managed window;
// ActivateSurface uses _NET_ACTIVE_WINDOW when the manager has it, else XSetInputFocus, and on a
// window not yet shown takes effect once it is mapped. Without a manager, hiding or destroying the
// active window activates its owner.
//
// Moves. The program's moves and sizes of a window go out as one request of its last place (and
// one write of the hints) when the backend next waits, or before any other request of the
// program's but a present (so the server sees what the program did in its order). A move by the
// manager or another program is a Moved event; moves of our own are not. A manager that maps a
// window elsewhere than asked is asked once more. BeginSystemMove hands a caption drag to the
// manager (_NET_WM_MOVERESIZE, which takes over the pointer: no ButtonUp follows), or returns false
// so that the caller moves the window itself.
//
// Faults. Protocol errors are written to stderr. Losing the server gives one ConnectionLost
// event; from then on every call is harmless and Wait only waits for its deadline or Wake.
#include "platform/display/Backend.h"
#include "platform/display/DisplayScale.h"

#include <memory>
#include <string>

namespace display {

// nullptr, with a message naming DISPLAY in `error`, when the display cannot be opened or has no
// 24- or 32-bit TrueColor visual. Above scale 1 (DisplayScale.h, said on standard error when the
// user's choice is no scale, or when the primary monitor cannot hold `largestWindow`, in platform
// pixels, at the scale asked for) the backend comes inside a ScaledBackend.
std::unique_ptr<Backend> CreateX11Backend(std::string& error, Extent largestWindow = {});

} // namespace display
