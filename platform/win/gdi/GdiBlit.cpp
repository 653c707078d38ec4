/*
 * Copies, stretches and fills rectangles between device contexts. Handles are resolved to contexts
 * first, then logical coordinates are moved into surface coordinates, and PainterFor supplies the
 * clipped painter and records the damage. SRCCOPY reads a source surface, while the three pattern
 * operations need no source and go through FillPattern, whichever entry point was called. An area
 * that is clipped away counts as success; only bad handles, negative sizes, a source without a
 * surface or an unknown operation fail.
 */
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiDeviceContexts.h"
#include "platform/win/gdi/GdiObjects.h"

#include <algorithm>
#include <cstdint>

using win::DeviceContext;

namespace {

// The fill of a pattern operation; empty when it paints nothing (a hollow brush).
bool PatternFill(DeviceContext& dc, DWORD rop, std::optional<COLORREF>& fill) {
    // The result says whether the operation is known and `fill` says what to paint, so PATCOPY
    // with a hollow brush still succeeds.
    switch (rop) {
    case BLACKNESS:
        fill = RGB(0, 0, 0);
        return true;
    case WHITENESS:
        fill = RGB(255, 255, 255);
        return true;
    case PATCOPY:
        fill = win::BrushColor(dc.State.Brush);
        return true;
    default:
        return false;
    }
}

// An unknown operation fails before any painter is made, so it records no damage.
BOOL FillPattern(DeviceContext& dc, int x, int y, int width, int height, DWORD rop) {
    std::optional<COLORREF> fill;
    if (!PatternFill(dc, rop, fill))
        return FALSE;
    raster::Point at = dc.ToSurface(x, y);
    raster::Rect area = win::AreaAt(at, width, height);
    if (fill)
        if (auto painter = dc.PainterFor(area))
            painter->FillRect(area, win::ToPixel(*fill));
    return TRUE;
}

// The part of a rectangle (given in exact coordinates) within `bounds`.
raster::Rect Within(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                    const raster::Rect& bounds) {
    // With left -5, width 20 and bounds from 0 to 10, the result runs from max(-5, 0) = 0 to
    // min(15, 10) = 10.
    std::int64_t l = std::max<std::int64_t>(left, bounds.Left);
    std::int64_t t = std::max<std::int64_t>(top, bounds.Top);
    std::int64_t r = std::min<std::int64_t>(left + width, bounds.Right);
    std::int64_t b = std::min<std::int64_t>(top + height, bounds.Bottom);
    if (l >= r || t >= b)
        return {};
    // The casts cannot lose anything: all four values now lie between the edges of `bounds`, which
    // are ints.
    return {int(l), int(t), int(r), int(b)};
}

// Keeps the later cast to int exact and leaves room to add a width to the position.
bool InRange(std::int64_t v) {
    return v >= -(std::int64_t(1) << 30) && v <= (std::int64_t(1) << 30);
}

} // namespace

// Zero sizes copy nothing and succeed; negative sizes (mirroring) are not supported.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    DeviceContext* to = win::FindDc(dst);
    if (!to || width < 0 || height < 0)
        return FALSE;
    // The source handle is looked up only for SRCCOPY, so fills work with a null source.
    if (rop != SRCCOPY) {
        // Must accept the same operations as PatternFill, or empty and non-empty fills would
        // disagree.
        if (width == 0 || height == 0)
            return rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY;
        return FillPattern(*to, x, y, width, height, rop);
    }
    DeviceContext* from = win::FindDc(src);
    if (!from || !from->Target())
        return FALSE;
    if (width == 0 || height == 0)
        return TRUE;
    const raster::Surface& source = *from->Target();
    // Only what lies within the source is copied; the rest of the target stays as it was.
    std::int64_t left = srcX + from->OffsetX(), top = srcY + from->OffsetY();
    // Trimming the source also shifts the landing point. With no offsets, srcX -3, width 10 and x
    // 20, columns 0 to 6 are readable and land at 20 + 3 = 23.
    raster::Rect readable = Within(left, top, width, height, source.Bounds());
    if (readable.IsEmpty())
        return TRUE;
    // Where the readable part lands, exactly: it is away from every surface when it lands
    // beyond the clamping range.
    std::int64_t atX = x + to->OffsetX() + (readable.Left - left);
    std::int64_t atY = y + to->OffsetY() + (readable.Top - top);
    if (!InRange(atX) || !InRange(atY))
        return TRUE;
    raster::Point at{int(atX), int(atY)};
    raster::Rect area = raster::Rect::FromSize(at.X, at.Y, readable.Width(), readable.Height());
    if (auto painter = to->PainterFor(area))
        painter->Blit(at, source, readable);
    return TRUE;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    DeviceContext* to = win::FindDc(dst);
    if (!to || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    if (rop != SRCCOPY)
        return BitBlt(dst, x, y, width, height, src, srcX, srcY, rop);
    DeviceContext* from = win::FindDc(src);
    if (!from || !from->Target())
        return FALSE;
    // Besides copying nothing, zero sizes must leave here because the scaling below divides by
    // width and height.
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    if (width == srcWidth && height == srcHeight)
        return BitBlt(dst, x, y, width, height, src, srcX, srcY, rop);

    // The exact offsets are used instead of ToSurface, since clamping a corner would shift the
    // mapping between source and target pixels.
    std::int64_t sLeft = srcX + from->OffsetX(), sTop = srcY + from->OffsetY();
    raster::Rect readable = Within(sLeft, sTop, srcWidth, srcHeight, from->Target()->Bounds());
    if (readable.IsEmpty())
        return TRUE;
    // A copy of the source part, so that a stretch within one surface reads the old pixels.
    raster::Surface copy(readable.Width(), readable.Height());
    for (int row = 0; row < readable.Height(); ++row)
        for (int col = 0; col < readable.Width(); ++col)
            copy.Set(col, row, from->Target()->At(readable.Left + col, readable.Top + row));

    std::int64_t dLeft = x + to->OffsetX(), dTop = y + to->OffsetY();
    raster::Surface* targetSurface = to->Target();
    if (!targetSurface)
        return TRUE;
    // Only the walked area is trimmed; the scaling keeps the untrimmed dLeft, dTop, width and
    // height, so clipping does not change which source pixel is shown.
    raster::Rect area = Within(dLeft, dTop, width, height, targetSurface->Bounds());
    auto painter = to->PainterFor(area);
    if (!painter)
        return TRUE;
    raster::Surface& target = painter->Target();
    // Nearest neighbour: target pixel (u, v) of the area shows source pixel (u * sw / w, ...).
    for (const raster::Rect& part : painter->Clip().Rects()) {
        // Pixels are set directly on the surface, so the loop itself has to stay within the clip's
        // rectangles.
        for (int py = part.Top; py < part.Bottom; ++py) {
            // Two source rows stretched to six give 0, 0, 0, 1, 1, 1, as 2 * 2 / 6 = 0 and 3 * 2 /
            // 6 = 1.
            std::int64_t sy = sTop + (py - dTop) * srcHeight / height;
            if (sy < readable.Top || sy >= readable.Bottom)
                continue;
            for (int px = part.Left; px < part.Right; ++px) {
                std::int64_t sx = sLeft + (px - dLeft) * srcWidth / width;
                if (sx < readable.Left || sx >= readable.Right)
                    continue;
                target.Set(px, py, copy.At(int(sx - readable.Left), int(sy - readable.Top)));
            }
        }
    }
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || width < 0 || height < 0)
        return FALSE;
    // An empty area still reports whether the operation is one PatternFill knows.
    if (width == 0 || height == 0) {
        std::optional<COLORREF> unused;
        return PatternFill(*dc, rop, unused) ? TRUE : FALSE;
    }
    return FillPattern(*dc, x, y, width, height, rop);
}
