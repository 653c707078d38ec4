#pragma once
// The work area of a monitor, from what other clients publish: the struts that docks reserve
// along the edges of the screen, and the window manager's _NET_WORKAREA. Both come from other
// programs, so every number is checked and clamped before it is used; what makes no sense is
// ignored. Also where a window goes when the work area changes under it.
#include "platform/raster/Geometry.h"

#include <vector>

namespace display {

// Space reserved along the edges of the root window (as _NET_WM_STRUT_PARTIAL has it): the
// thickness from each edge, and the first and last pixel along that edge that it spans. Plain
// _NET_WM_STRUT spans the whole edge.
struct Strut {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    int LeftStartY = 0, LeftEndY = 0, RightStartY = 0, RightEndY = 0;
    int TopStartX = 0, TopEndX = 0, BottomStartX = 0, BottomEndX = 0;
};

// A strut from the items of a window's _NET_WM_STRUT_PARTIAL (12 items) or, when that is not
// there, its _NET_WM_STRUT (4 items). False when neither is well formed or nothing is reserved.
// Values are clamped to the root window's size; a reserved edge whose span is 0 to 0 spans the
// whole edge.
bool StrutFromCardinals(const std::vector<unsigned long>& partial,
                        const std::vector<unsigned long>& plain, raster::Rect root, Strut& out);

// `monitor` less the struts that reach into it, intersected with the manager's `published` work
// area (_NET_WORKAREA: four items per desktop, `currentDesktop` its _NET_CURRENT_DESKTOP) when it
// is well formed and inside the root. A strut that would leave nothing of the monitor is ignored,
// and so is a published area that does not meet it.
raster::Rect ComputeWorkArea(raster::Rect monitor, raster::Rect root,
                             const std::vector<Strut>& struts,
                             const std::vector<unsigned long>& published,
                             const std::vector<unsigned long>& currentDesktop);

// Where a window at `window` goes when the work area changes from `before` to `after`: at the
// same distance from the corner of `after` that it was nearest to in `before`, and in any case
// inside `after` as far as its size allows. On another monitor (`sameMonitor` false) a window
// that fits wholly inside `after` stays where it is; on the same one the window follows its
// corner as panels come and go, so that a panel that restarts leaves it where it was.
raster::Rect KeepInside(raster::Rect window, raster::Rect before, raster::Rect after,
                        bool sameMonitor = false);

} // namespace display
