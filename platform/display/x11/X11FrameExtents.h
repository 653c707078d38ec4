#pragma once
// The frame a window manager puts around one of our windows, though the window draws its own
// caption and asks for none (twm, fvwm, herbstluftwm do). The program's place of a window stays
// the window's own corner, so that its pixels and the pointer agree with it; the work area it is
// told of is where that corner may go with the whole frame inside the real one. Learned from
// _NET_FRAME_EXTENTS, or else from the frame window around ours.
#include "platform/raster/Geometry.h"

#include <optional>
#include <vector>

namespace display {

struct FrameExtents {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;

    friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
    bool IsNone() const { return *this == FrameExtents{}; }
    // A work area less what the frame takes of it on each side: where the window itself may go.
    raster::Rect Shrink(raster::Rect work) const;
};

// From the four items of _NET_FRAME_EXTENTS (left, right, top, bottom). Another program wrote
// them: nothing when malformed, or when a side is wider than `screen` allows.
std::optional<FrameExtents> FrameFromProperty(const std::vector<unsigned long>& items,
                                              raster::Rect screen);

// From the outer rectangle of the root's child that holds our `window` (both in screen
// coordinates). Nothing when it does not hold the window, or when it covers the whole `screen`
// (a virtual root or a tiling container is no frame).
std::optional<FrameExtents> FrameFromTree(raster::Rect window, raster::Rect frame,
                                          raster::Rect screen);

} // namespace display
