/*
 * Puts a raster surface behind an HDC and converts colours between the two; damage must be read
 * before the context is deleted, since an unknown handle yields an empty rectangle.
 */
#include "platform/win/gdi/DeviceContext.h"

#include "platform/win/gdi/GdiDeviceContexts.h"

namespace win {

HDC CreateSurfaceDC(raster::Surface* surface, raster::Point origin, const raster::Region& clip) {
    if (!surface)
        return nullptr;
    auto dc = NewDc();
    dc->Kind = DcKind::Surface;
    // Only the pointer is kept, so the surface must outlive the context.
    dc->WindowSurface = surface;
    dc->BaseOrigin = origin;
    dc->BaseClip = clip;
    dc->BaseClip.Intersect(surface->Bounds());
    dc->State = InitialDcState();
    return AddDc(std::move(dc));
}

raster::Rect SurfaceDCDamage(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->Damage : raster::Rect{};
}

void DeleteSurfaceDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    // Contexts of another kind stay untouched.
    if (dc && dc->Kind == DcKind::Surface)
        RemoveDc(hdc);
}

raster::Pixel ToPixel(COLORREF c) {
    return raster::MakePixel(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Red and blue swap ends: pixel 0xFF8000 becomes COLORREF 0x0080FF.
COLORREF FromPixel(raster::Pixel p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

} // namespace win
