/*
 * Turns a window frame into four side widths, read either from a property's items or from the gap
 * between two rectangles, and takes such widths off a work area. Both readers pass their result
 * through the same plausibility test.
 */
#include "platform/display/x11/X11FrameExtents.h"

namespace display {

namespace {

// A frame that leaves the window less than half the screen's room is not a frame.
bool Plausible(const FrameExtents& f, raster::Rect screen) {
    // On a 1920x1080 screen the sides may add up to 960 across and 540 down.
    return f.Left >= 0 && f.Right >= 0 && f.Top >= 0 && f.Bottom >= 0 &&
           f.Left + f.Right <= screen.Width() / 2 && f.Top + f.Bottom <= screen.Height() / 2;
}

} // namespace

raster::Rect FrameExtents::Shrink(raster::Rect work) const {
    // Returned untouched, so an empty area is not raised to 1x1 below.
    if (IsNone())
        return work;
    const int width = work.Width() - Left - Right, height = work.Height() - Top - Bottom;
    return raster::Rect::FromSize(work.Left + Left, work.Top + Top, width > 0 ? width : 1,
                                  height > 0 ? height : 1);
}

std::optional<FrameExtents> FrameFromProperty(const std::vector<unsigned long>& items,
                                              raster::Rect screen) {
    if (items.size() != 4)
        return std::nullopt;
    // Checked before the casts, so each item fits an int and the sums in Plausible cannot
    // overflow.
    for (unsigned long item : items)
        if (item > 0x7FFF)
            return std::nullopt;
    const FrameExtents f{int(items[0]), int(items[1]), int(items[2]), int(items[3])};
    return Plausible(f, screen) ? std::optional(f) : std::nullopt;
}

std::optional<FrameExtents> FrameFromTree(raster::Rect window, raster::Rect frame,
                                          raster::Rect screen) {
    if (!frame.Contains(window) || frame.Contains(screen))
        return std::nullopt;
    const FrameExtents f{window.Left - frame.Left, frame.Right - window.Right,
                         window.Top - frame.Top, frame.Bottom - window.Bottom};
    return Plausible(f, screen) ? std::optional(f) : std::nullopt;
}

} // namespace display
