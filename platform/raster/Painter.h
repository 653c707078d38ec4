#pragma once
// Draws into a surface, never outside it and never outside the clip region (surface coordinates).
#include "platform/raster/Font.h"
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"

#include <string_view>

namespace raster {

class Painter {
public:
    // Clip defaults to the whole surface; a given clip is further limited to the surface.
    explicit Painter(Surface& target);
    Painter(Surface& target, Region clip);

    Surface& Target() { return FTarget; }
    const Region& Clip() const { return FClip; }

    void FillRect(const Rect& r, Pixel p);
    // A one-pixel frame along the inside of r.
    void FrameRect(const Rect& r, Pixel p);
    // Both end points included.
    void DrawLine(Point a, Point b, Pixel p);
    // Copies src's rectangle `from` to `to` (its top-left); clipped against both surfaces and the
    // clip region. Source and target may be the same surface (overlapping copies are handled).
    void Blit(Point to, const Surface& src, const Rect& from);
    // Scales src's rectangle `from` into `to` (nearest neighbour), clipped.
    void StretchBlit(const Rect& to, const Surface& src, const Rect& from);
    // Draws a run of glyphs with the pen at (x, baseline); returns the advance in pixels.
    int DrawGlyphs(Font& font, int x, int baseline, std::u32string_view text, Pixel p);

private:
    Surface& FTarget;
    Region FClip;
};

} // namespace raster
