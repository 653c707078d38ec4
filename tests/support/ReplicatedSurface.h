#pragma once
// What a picture looks like at an integer scale: each pixel a scale x scale block, as the scaled
// screens are meant to show the unscaled ones.
#include "platform/raster/Surface.h"

namespace testsupport {

inline raster::Surface Replicated(const raster::Surface& s, int scale) {
    raster::Surface out(s.Width() * scale, s.Height() * scale);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.Set(x, y, s.At(x / scale, y / scale));
    return out;
}

} // namespace testsupport
