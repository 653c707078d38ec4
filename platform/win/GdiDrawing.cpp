/*
 * Draws rectangles, lines, pixels and focus frames on a device context. The drawing functions
 * convert their coordinates to the surface, ask for a painter for the area they will touch, and
 * paint through it; without a painter nothing is drawn, which only SetPixel reports as a failure.
 * MoveToEx and LineTo share the current position in the context's state, kept in the caller's
 * coordinates, not those of the surface.
 */
#include "platform/win/DeviceContext.h"
#include "platform/win/GdiDeviceContexts.h"
#include "platform/win/GdiObjects.h"

#include <cstdlib>

using win::DeviceContext;

namespace {

// Pixels of a line from a to b, b itself excluded, in the order drawn.
template <typename Plot> void WalkLine(raster::Point a, raster::Point b, Plot plot) {
    // Bresenham's algorithm: err tracks the distance from the ideal line, with dx kept positive
    // and dy negative. From (0,0) to (3,1) it plots (0,0), (1,0) and (2,1).
    int dx = std::abs(b.X - a.X), sx = a.X < b.X ? 1 : -1;
    int dy = -std::abs(b.Y - a.Y), sy = a.Y < b.Y ? 1 : -1;
    int err = dx + dy;
    raster::Point p = a;
    while (!(p == b)) {
        plot(p);
        // Taken once, so both tests see the same error; when both hold, the step is diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.X += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.Y += sy;
        }
    }
}

// Puts the edges in ascending order, so corners given in reverse describe the same area.
raster::Rect Normalised(raster::Rect r) {
    if (r.Left > r.Right)
        std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom)
        std::swap(r.Top, r.Bottom);
    return r;
}

} // namespace

int FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !r || !win::IsBrush(brush))
        return 0;
    auto colour = win::BrushColor(brush);
    if (!colour)
        return 1; // a hollow brush paints nothing
    raster::Rect area = dc->ToSurface(*r);
    if (auto painter = dc->PainterFor(area))
        painter->FillRect(area, win::ToPixel(*colour));
    return 1;
}

// The outline takes its colour from the brush passed in; the context's pen is not involved.
int FrameRect(HDC hdc, const RECT* r, HBRUSH brush) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !r || !win::IsBrush(brush))
        return 0;
    auto colour = win::BrushColor(brush);
    if (!colour)
        return 1;
    raster::Rect area = dc->ToSurface(*r);
    if (auto painter = dc->PainterFor(area))
        painter->FrameRect(area, win::ToPixel(*colour));
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return FALSE;
    raster::Rect area = Normalised(dc->ToSurface(RECT{left, top, right, bottom}));
    auto painter = dc->PainterFor(area);
    if (!painter)
        return TRUE;
    // What remains for the brush after the outline. A 10 by 10 rectangle with a pen of width 2
    // gets rings of 10 and 8 and a fill of 6 by 6; with no pen or a hollow one the fill covers
    // everything.
    raster::Rect inside = area;
    win::GdiObject* pen = win::FindGdiObject(dc->State.Pen, win::GdiKind::Pen);
    if (pen && !pen->Hollow) {
        // A wide pen grows inwards, so the outline stays within the rectangle.
        raster::Pixel p = win::ToPixel(pen->Color);
        for (int i = 0; i < pen->PenWidth && !inside.IsEmpty(); ++i) {
            painter->FrameRect(inside, p);
            inside = {inside.Left + 1, inside.Top + 1, inside.Right - 1, inside.Bottom - 1};
        }
    }
    if (auto colour = win::BrushColor(dc->State.Brush); colour && !inside.IsEmpty())
        painter->FillRect(inside, win::ToPixel(*colour));
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return FALSE;
    // Must come before the new position is stored; old may be null.
    if (old)
        *old = dc->State.Position;
    dc->State.Position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return FALSE;
    raster::Point a = dc->ToSurface(dc->State.Position.x, dc->State.Position.y);
    raster::Point b = dc->ToSurface(x, y);
    // Set ahead of the early returns, so the position moves on even when no line is painted.
    dc->State.Position = POINT{x, y};
    win::GdiObject* pen = win::FindGdiObject(dc->State.Pen, win::GdiKind::Pen);
    if (!pen || pen->Hollow || a == b)
        return TRUE;
    // A wide pen is a square brush centred on each pixel of the line.
    int w = pen->PenWidth;
    // The square reaches this far left of and above the pixel: 1 for width 3, which is
    // symmetrical, and also 1 for width 4, where the extra pixel falls to the right and below.
    int before = (w - 1) / 2;
    raster::Rect bounds = Normalised({a.X, a.Y, b.X, b.Y});
    // Widens the area by the brush. For width 3 and a line from x 10 to 20 it spans 9 up to, but
    // not including, 22.
    bounds = {bounds.Left - before, bounds.Top - before, bounds.Right - before + w,
              bounds.Bottom - before + w};
    auto painter = dc->PainterFor(bounds);
    if (!painter)
        return TRUE;
    raster::Pixel colour = win::ToPixel(pen->Color);
    WalkLine(a, b, [&](raster::Point p) {
        painter->FillRect(raster::Rect::FromSize(p.X - before, p.Y - before, w, w), colour);
    });
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    raster::Point p = dc->ToSurface(x, y);
    auto painter = dc->PainterFor(raster::Rect::FromSize(p.X, p.Y, 1, 1));
    if (!painter)
        return CLR_INVALID;
    painter->FillRect(raster::Rect::FromSize(p.X, p.Y, 1, 1), win::ToPixel(c));
    // Clears the top byte, so a successful result cannot be mistaken for CLR_INVALID.
    return c & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !dc->Target())
        return CLR_INVALID;
    raster::Point p = dc->ToSurface(x, y);
    // The bounds are checked before the pixel is read below; a pixel hidden by the clip counts as
    // unreadable too.
    if (!dc->Target()->Bounds().Contains(p) || !dc->EffectiveClip().Contains(p))
        return CLR_INVALID;
    return win::FromPixel(dc->Target()->At(p.X, p.Y));
}

// Inverting is its own reverse: a second call with the same rectangle removes the frame, provided
// the pixels and the clip have not changed.
void DrawFocusRect(HDC hdc, const RECT* r) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !r)
        return;
    raster::Rect area = dc->ToSurface(*r);
    auto painter = dc->PainterFor(area);
    if (!painter)
        return;
    raster::Surface& target = painter->Target();
    const raster::Region& clip = painter->Clip();
    // Every other pixel of the frame inverted, each pixel once (corners included).
    auto invert = [&](int x, int y) {
        // The pattern follows surface coordinates, not the rectangle's corner. The clip is tested
        // here because the pixels are set without going through the painter.
        if ((x + y) % 2 == 0 && clip.Contains({x, y}))
            target.Set(x, y, target.At(x, y) ^ 0x00FFFFFF);
    };
    for (int x = area.Left; x < area.Right; ++x) {
        invert(x, area.Top);
        // In a frame one row high, top and bottom are the same row, and inverting it twice would
        // cancel out.
        if (area.Bottom - 1 > area.Top)
            invert(x, area.Bottom - 1);
    }
    // The corners were handled with the rows, so the columns leave them out.
    for (int y = area.Top + 1; y < area.Bottom - 1; ++y) {
        invert(area.Left, y);
        if (area.Right - 1 > area.Left)
            invert(area.Right - 1, y);
    }
}
