#pragma once
// Where a top-level window goes that is larger than the work area (a tiny work area, or docks
// covering nearly all of the monitor): a place computed from the work area's far edge would put
// its caption off the screen, where no one can reach it.
#include "platform/raster/Geometry.h"

namespace display {

// `window` as the program asked for it; along each axis on which it is larger than `work`, it
// starts at the work area's edge, moved back as far as needed to end on the `monitor`, but never
// starting before the monitor. Along an axis on which it fits, it stays where it was asked.
raster::Rect PlaceLargeWindow(raster::Rect window, raster::Rect work, raster::Rect monitor);

} // namespace display
