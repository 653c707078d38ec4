#pragma once
// What a top-level window tells the window manager: names, class, process, size, decoration,
// type, state, owner and icon. Set before mapping; names, size and icon again when they change.
#include "platform/display/Backend.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/raster/Surface.h"

#include <string>
#include <vector>

namespace display {

// Everything a new window needs before it is first mapped (`owner` is None unless a dialog).
void SetInitialProperties(const X11Connection& c, Window window, const SurfaceParams& params,
                          Window owner);

// The window type from the kind, and WM_TRANSIENT_FOR from the owner (None: deleted). The
// state the kind asks for is written at the next map (WantedStates).
void SetKindProperties(const X11Connection& c, Window window, SurfaceKind kind, Window owner);

// WM_NAME and _NET_WM_NAME from the title; WM_ICON_NAME and _NET_WM_ICON_NAME from the icon title
// (the title when there is none).
void SetNames(const X11Connection& c, Window window, const std::string& title,
              const std::string& iconTitle);

// WM_NORMAL_HINTS: fixed size (min = max) at the given rectangle; the position is the window's
// own top-left (static gravity: inside any frame the manager adds), and it is the program's
// (USPosition), so that no manager waits for the user to place the window (twm does). Kept true
// whenever the program moves the window: some managers place a window by it when it is mapped.
void SetFixedSize(const X11Connection& c, Window window, const raster::Rect& bounds);

// The _NET_WM_STATE atoms a kind of window asks for.
std::vector<Atom> WantedStates(const X11Connection& c, SurfaceKind kind);
// Writes the state property of a window that is not mapped (the manager owns it while mapped).
void SetStates(const X11Connection& c, Window window, const std::vector<Atom>& states);
// Asks the manager to add a state to a mapped window.
void RequestState(const X11Connection& c, Window window, Atom state);

// _NET_WM_ICON from the icon's sizes (opaque ARGB); none: the property goes.
void SetIconProperty(const X11Connection& c, Window window, const std::vector<IconImage>& icon);

// UTF-8 to Latin-1 for the STRING properties; characters beyond Latin-1 become '?'.
std::string Utf8ToLatin1(const std::string& text);

} // namespace display
