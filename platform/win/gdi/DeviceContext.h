#pragma once
// Between the window layer and GDI: a device context that draws into a window's retained surface.
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"
#include "platform/win/Windows.h"

namespace win {

// A context drawing into `surface` with its logical (0, 0) at `origin` (surface coordinates),
// clipped to `clip` (surface coordinates). The window layer makes one per GetDC/BeginPaint and
// gives it back with DeleteSurfaceDC. NULL when the GDI heap is full.
HDC CreateSurfaceDC(raster::Surface* surface, raster::Point origin, const raster::Region& clip);
// The bounds (surface coordinates) of everything drawn through the context since it was made.
raster::Rect SurfaceDCDamage(HDC hdc);
void DeleteSurfaceDC(HDC hdc);

// Colour of a COLORREF as a surface pixel.
raster::Pixel ToPixel(COLORREF c);
COLORREF FromPixel(raster::Pixel p);

} // namespace win
