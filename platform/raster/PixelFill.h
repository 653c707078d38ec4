#pragma once
// Filling a run of pixels with one colour. Built for size, the compiler stores a pixel at a time;
// the C library's memcpy moves whole vector registers, so a run is filled by copying what is
// already filled onto the rest, doubling each time.
#include "platform/raster/PixelStore.h"

#include <algorithm>
#include <cstring>

namespace raster {

// Runs up to this long are stored pixel by pixel: fewer stores than starting a copy costs.
constexpr std::size_t SeedPixels = 8;

inline void FillPixels(Pixel* out, std::size_t count, Pixel p) {
    std::size_t done = std::min(count, SeedPixels);
    for (std::size_t i = 0; i < done; ++i)
        out[i] = p;
    while (done < count) {
        const std::size_t more = std::min(done, count - done);
        std::memcpy(out + done, out, more * sizeof(Pixel));
        done += more;
    }
}

} // namespace raster
