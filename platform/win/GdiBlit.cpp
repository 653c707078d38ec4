/*
 * Copies, stretches and fills blocks of pixels on device contexts. Handles and sizes are checked
 * first; then the raster operation decides whether a source surface is read (SRCCOPY) or the
 * target is merely filled with one colour. Coordinates are converted with ToSurface before any
 * clipping. When PainterFor gives no painter, nothing is drawn and the call still succeeds.
 */
#include "platform/win/DeviceContext.h"
#include "platform/win/GdiDeviceContexts.h"
#include "platform/win/GdiObjects.h"

#include <cstdint>

using win::DeviceContext;

namespace {

// The fill of a pattern operation; empty when it paints nothing (a hollow brush).
bool PatternFill(DeviceContext& dc, DWORD rop, std::optional<COLORREF>& fill) {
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
        // An operation that is not handled makes the callers fail, whereas an empty fill with true
        // lets them succeed without painting.
        return false;
    }
}

// Expects sizes that are not negative; BitBlt and PatBlt check this before calling.
BOOL FillPattern(DeviceContext& dc, int x, int y, int width, int height, DWORD rop) {
    std::optional<COLORREF> fill;
    if (!PatternFill(dc, rop, fill))
        return FALSE;
    raster::Point at = dc.ToSurface(x, y);
    raster::Rect area = raster::Rect::FromSize(at.X, at.Y, width, height);
    if (fill)
        if (auto painter = dc.PainterFor(area))
            painter->FillRect(area, win::ToPixel(*fill));
    return TRUE;
}

} // namespace

// Zero sizes copy nothing and succeed; negative sizes (mirroring) are not supported.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    DeviceContext* to = win::FindDc(dst);
    if (!to || width < 0 || height < 0)
        return FALSE;
    // Fills never look at the source handle, so it need not be valid for them.
    if (rop != SRCCOPY) {
        if (width == 0 || height == 0)
            return rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY;
        return FillPattern(*to, x, y, width, height, rop);
    }
    DeviceContext* from = win::FindDc(src);
    // Comes before the test for zero sizes, so a bad source fails even when there is nothing to
    // copy.
    if (!from || !from->Target())
        return FALSE;
    if (width == 0 || height == 0)
        return TRUE;
    const raster::Surface& source = *from->Target();
    raster::Point s = from->ToSurface(srcX, srcY);
    raster::Rect wanted = raster::Rect::FromSize(s.X, s.Y, width, height);
    // Only what lies within the source is copied; the rest of the target stays as it was.
    raster::Rect readable = wanted.Intersect(source.Bounds());
    if (readable.IsEmpty())
        return TRUE;
    raster::Point d = to->ToSurface(x, y);
    // Moves the target by as much as was cut off the source at the left and top. With a source
    // starting at -3 and a target at 10, reading starts at 0 and drawing at 13.
    raster::Point at{d.X + readable.Left - wanted.Left, d.Y + readable.Top - wanted.Top};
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
    // A fill depends only on the target, so the source size plays no part.
    if (rop != SRCCOPY)
        return BitBlt(dst, x, y, width, height, src, srcX, srcY, rop);
    DeviceContext* from = win::FindDc(src);
    if (!from || !from->Target())
        return FALSE;
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return TRUE;
    // Equal sizes need no scaling and no temporary copy.
    if (width == srcWidth && height == srcHeight)
        return BitBlt(dst, x, y, width, height, src, srcX, srcY, rop);

    raster::Point s = from->ToSurface(srcX, srcY);
    raster::Rect wanted = raster::Rect::FromSize(s.X, s.Y, srcWidth, srcHeight);
    raster::Rect readable = wanted.Intersect(from->Target()->Bounds());
    if (readable.IsEmpty())
        return TRUE;
    // A copy of the source part, so that a stretch within one surface reads the old pixels.
    raster::Surface copy(readable.Width(), readable.Height());
    for (int row = 0; row < readable.Height(); ++row)
        for (int col = 0; col < readable.Width(); ++col)
            copy.Set(col, row, from->Target()->At(readable.Left + col, readable.Top + row));

    raster::Point d = to->ToSurface(x, y);
    raster::Rect area = raster::Rect::FromSize(d.X, d.Y, width, height);
    auto painter = to->PainterFor(area);
    if (!painter)
        return TRUE;
    // Pixels are set straight on the surface, so the loops below walk the rectangles of the clip
    // to stay inside it.
    raster::Surface& target = painter->Target();
    // Nearest neighbour: target pixel (u, v) of the area shows source pixel (u * sw / w, ...).
    for (const raster::Rect& part : painter->Clip().Rects()) {
        for (int py = part.Top; py < part.Bottom; ++py) {
            // Multiplied before dividing, in 64 bits so that large sizes do not overflow. Two
            // source rows stretched to five are picked as 0, 0, 0, 1, 1.
            int sy = s.Y + int(std::int64_t(py - d.Y) * srcHeight / height);
            // The scale uses the full source size, so some target pixels may map outside the
            // readable part; those keep their old value.
            if (sy < readable.Top || sy >= readable.Bottom)
                continue;
            for (int px = part.Left; px < part.Right; ++px) {
                int sx = s.X + int(std::int64_t(px - d.X) * srcWidth / width);
                if (sx < readable.Left || sx >= readable.Right)
                    continue;
                target.Set(px, py, copy.At(sx - readable.Left, sy - readable.Top));
            }
        }
    }
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || width < 0 || height < 0)
        return FALSE;
    // With nothing to paint, the answer is only whether the operation is one that PatternFill
    // knows.
    if (width == 0 || height == 0) {
        std::optional<COLORREF> unused;
        return PatternFill(*dc, rop, unused) ? TRUE : FALSE;
    }
    return FillPattern(*dc, x, y, width, height, rop);
}
