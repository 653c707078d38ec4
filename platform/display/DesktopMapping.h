#pragma once
// Where the platform's desktop lies on the X screen. The platform's (0, 0) is the top-left of the
// primary monitor's work area, so that positions a program computes from the full-screen size
// (SM_CXFULLSCREEN, SM_CYFULLSCREEN) land inside the work area, clear of docks. Every
// coordinate that passes between the platform and the X server goes through here, and nothing
// else converts: window places, pointer and event positions, the screen and the work area.
#include "platform/raster/Geometry.h"

namespace display {

struct DesktopMapping {
    raster::Point Origin; // the work area's top-left in X screen coordinates

    raster::Point ToScreen(raster::Point p) const { return {p.X + Origin.X, p.Y + Origin.Y}; }
    raster::Rect ToScreen(const raster::Rect& r) const { return r.Offset(Origin.X, Origin.Y); }
    raster::Point FromScreen(raster::Point p) const { return {p.X - Origin.X, p.Y - Origin.Y}; }
    raster::Rect FromScreen(const raster::Rect& r) const { return r.Offset(-Origin.X, -Origin.Y); }
};

} // namespace display
