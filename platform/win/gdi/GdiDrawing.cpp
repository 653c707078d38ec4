#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/GdiDeviceContexts.h"
#include "platform/win/gdi/GdiObjects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using win::DeviceContext;

namespace {

// The pixels of the line from a to b, b itself excluded, that fall within `bounds`: along the
// major axis one pixel a step, the other coordinate rounded to the nearest pixel. Only the steps
// within `bounds` are walked, so a line from far away costs no more than a short one.
template <typename Plot>
void WalkLine(raster::Point a, raster::Point b, const raster::Rect& bounds, Plot plot) {
    std::int64_t dx = std::int64_t(b.X) - a.X, dy = std::int64_t(b.Y) - a.Y;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0)
        return;
    std::int64_t start = xMajor ? a.X : a.Y;
    int direction = (xMajor ? dx : dy) < 0 ? -1 : 1;
    std::int64_t low = xMajor ? bounds.Left : bounds.Top;
    std::int64_t high = xMajor ? bounds.Right : bounds.Bottom; // exclusive
    // Steps i whose major coordinate start + direction * i lies in [low, high).
    std::int64_t first = direction > 0 ? low - start : start - high + 1;
    std::int64_t last = direction > 0 ? high - start : start - low + 1; // exclusive
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, steps);
    std::int64_t minorDelta = xMajor ? dy : dx;
    std::int64_t minorStart = xMajor ? a.Y : a.X;
    for (std::int64_t i = first; i < last; ++i) {
        // Rounded half up: the products reach 2^63, so they are taken in 128 bits.
        __int128 scaled = __int128(2) * i * (minorDelta < 0 ? -minorDelta : minorDelta) + steps;
        auto offset = std::int64_t(scaled / (__int128(2) * steps));
        std::int64_t minor = minorStart + (minorDelta < 0 ? -offset : offset);
        std::int64_t major = start + direction * i;
        plot(raster::Point{int(xMajor ? major : minor), int(xMajor ? minor : major)});
    }
}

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
    dc->State.Position = POINT{x, y};
    win::GdiObject* pen = win::FindGdiObject(dc->State.Pen, win::GdiKind::Pen);
    if (!pen || pen->Hollow || a == b)
        return TRUE;
    // A wide pen is a square brush centred on each pixel of the line.
    int w = pen->PenWidth;
    int before = (w - 1) / 2;
    raster::Rect bounds = Normalised({a.X, a.Y, b.X, b.Y});
    bounds = {bounds.Left - before, bounds.Top - before, bounds.Right - before + w,
              bounds.Bottom - before + w};
    auto painter = dc->PainterFor(bounds);
    if (!painter)
        return TRUE;
    raster::Pixel colour = win::ToPixel(pen->Color);
    raster::Rect reach = painter->Clip().Bounds();
    reach = {reach.Left - w, reach.Top - w, reach.Right + w, reach.Bottom + w};
    WalkLine(a, b, reach, [&](raster::Point p) {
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
    return c & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !dc->Target())
        return CLR_INVALID;
    raster::Point p = dc->ToSurface(x, y);
    if (!dc->Target()->Bounds().Contains(p) || !dc->EffectiveClip().Contains(p))
        return CLR_INVALID;
    return win::FromPixel(dc->Target()->At(p.X, p.Y));
}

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
        if (clip.Contains({x, y}) && (x + y) % 2 == 0)
            target.Set(x, y, target.At(x, y) ^ 0x00FFFFFF);
    };
    // Only the part of the frame within the clip is walked.
    raster::Rect reach = clip.Bounds().Intersect(area);
    for (int x = reach.Left; x < reach.Right; ++x) {
        invert(x, area.Top);
        if (area.Bottom - 1 > area.Top)
            invert(x, area.Bottom - 1);
    }
    for (int y = std::max(reach.Top, area.Top + 1); y < std::min(reach.Bottom, area.Bottom - 1);
         ++y) {
        invert(area.Left, y);
        if (area.Right - 1 > area.Left)
            invert(area.Right - 1, y);
    }
}
