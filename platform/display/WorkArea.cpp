#include "platform/display/WorkArea.h"

#include <algorithm>

namespace display {

namespace {

// A number of another client clamped to [0, limit]; items are 32 bits, so a "negative" one is
// huge and ends at the limit.
int Clamped(unsigned long value, int limit) {
    return int(std::min<unsigned long>(value, static_cast<unsigned long>(std::max(limit, 0))));
}

// Whether the span [start, end] (inclusive, as struts have it) meets [low, high).
bool Meets(int start, int end, int low, int high) {
    return start <= end && start < high && end >= low;
}

} // namespace

bool StrutFromCardinals(const std::vector<unsigned long>& partial,
                        const std::vector<unsigned long>& plain, raster::Rect root, Strut& out) {
    const int w = root.Width(), h = root.Height();
    if (w <= 0 || h <= 0)
        return false;
    Strut s;
    if (partial.size() >= 12) {
        const unsigned long* v = partial.data();
        s.Left = Clamped(v[0], w);
        s.Right = Clamped(v[1], w);
        s.Top = Clamped(v[2], h);
        s.Bottom = Clamped(v[3], h);
        s.LeftStartY = Clamped(v[4], h);
        s.LeftEndY = Clamped(v[5], h);
        s.RightStartY = Clamped(v[6], h);
        s.RightEndY = Clamped(v[7], h);
        s.TopStartX = Clamped(v[8], w);
        s.TopEndX = Clamped(v[9], w);
        s.BottomStartX = Clamped(v[10], w);
        s.BottomEndX = Clamped(v[11], w);
    } else if (plain.size() >= 4) {
        s.Left = Clamped(plain[0], w);
        s.Right = Clamped(plain[1], w);
        s.Top = Clamped(plain[2], h);
        s.Bottom = Clamped(plain[3], h);
        s.LeftEndY = s.RightEndY = h - 1;
        s.TopEndX = s.BottomEndX = w - 1;
    } else {
        return false;
    }
    if (!s.Left && !s.Right && !s.Top && !s.Bottom)
        return false;
    // awesome leaves the spans of its bar at 0 to 0: the whole edge is meant, not its first pixel.
    auto whole = [](int thickness, int& start, int& end, int length) {
        if (thickness && start == 0 && end == 0)
            end = length - 1;
    };
    whole(s.Left, s.LeftStartY, s.LeftEndY, h);
    whole(s.Right, s.RightStartY, s.RightEndY, h);
    whole(s.Top, s.TopStartX, s.TopEndX, w);
    whole(s.Bottom, s.BottomStartX, s.BottomEndX, w);
    out = s;
    return true;
}

raster::Rect ComputeWorkArea(raster::Rect monitor, raster::Rect root,
                             const std::vector<Strut>& struts,
                             const std::vector<unsigned long>& published,
                             const std::vector<unsigned long>& currentDesktop) {
    raster::Rect area = monitor;
    if (area.IsEmpty())
        return area;
    // Struts are measured from the root's edges; a side is moved only where the strut's band
    // reaches into the monitor, and never so far that nothing is left.
    auto apply = [&area](int& side, int value, bool inward) {
        int old = side;
        side = inward ? std::max(side, value) : std::min(side, value);
        if (area.IsEmpty())
            side = old;
    };
    for (const Strut& s : struts) {
        if (root.Left + s.Left > monitor.Left &&
            Meets(s.LeftStartY, s.LeftEndY, monitor.Top, monitor.Bottom))
            apply(area.Left, root.Left + s.Left, true);
        if (root.Right - s.Right < monitor.Right &&
            Meets(s.RightStartY, s.RightEndY, monitor.Top, monitor.Bottom))
            apply(area.Right, root.Right - s.Right, false);
        if (root.Top + s.Top > monitor.Top &&
            Meets(s.TopStartX, s.TopEndX, monitor.Left, monitor.Right))
            apply(area.Top, root.Top + s.Top, true);
        if (root.Bottom - s.Bottom < monitor.Bottom &&
            Meets(s.BottomStartX, s.BottomEndX, monitor.Left, monitor.Right))
            apply(area.Bottom, root.Bottom - s.Bottom, false);
    }

    // The manager's figure: four items per desktop, each inside the root.
    if (published.size() < 4 || published.size() % 4 != 0)
        return area;
    std::size_t desktop = 0;
    if (!currentDesktop.empty() && currentDesktop[0] < published.size() / 4)
        desktop = currentDesktop[0];
    const unsigned long* a = &published[desktop * 4];
    const unsigned long width = static_cast<unsigned long>(root.Width());
    const unsigned long height = static_cast<unsigned long>(root.Height());
    // Each item is at most 32 bits, so these sums cannot overflow.
    if (a[2] == 0 || a[3] == 0 || a[0] + a[2] > width || a[1] + a[3] > height)
        return area;
    raster::Rect told =
        raster::Rect::FromSize(root.Left + int(a[0]), root.Top + int(a[1]), int(a[2]), int(a[3]));
    raster::Rect both = told.Intersect(area);
    return both.IsEmpty() ? area : both;
}

raster::Rect KeepInside(raster::Rect window, raster::Rect before, raster::Rect after,
                        bool sameMonitor) {
    if (after.IsEmpty() || (!sameMonitor && after.Contains(window)))
        return window;
    const int w = window.Width(), h = window.Height();
    // The nearer corner of the old area, by the window's middle; and the distance to it.
    const bool right = (window.Left + window.Right) > (before.Left + before.Right);
    const bool bottom = (window.Top + window.Bottom) > (before.Top + before.Bottom);
    int x = right ? after.Right - (before.Right - window.Right) - w
                  : after.Left + (window.Left - before.Left);
    int y = bottom ? after.Bottom - (before.Bottom - window.Bottom) - h
                   : after.Top + (window.Top - before.Top);
    // Inside, as far as the size allows; a window larger than the area keeps its top-left in.
    x = std::max(std::min(x, after.Right - w), after.Left);
    y = std::max(std::min(y, after.Bottom - h), after.Top);
    return raster::Rect::FromSize(x, y, w, h);
}

} // namespace display
