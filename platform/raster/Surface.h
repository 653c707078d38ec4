#pragma once
// A 32-bit RGB pixel buffer. Pixels are 0x00RRGGBB, the layout of a 24/32-bit TrueColor X image.
#include "platform/raster/Geometry.h"
#include "platform/raster/PixelStore.h"

#include <vector>

namespace raster {

using PixelVector = std::vector<Pixel, PixelAllocator>;

constexpr Pixel MakePixel(int r, int g, int b) {
    return (Pixel(r & 0xFF) << 16) | (Pixel(g & 0xFF) << 8) | Pixel(b & 0xFF);
}

class Surface {
public:
    Surface() = default;
    // A zero or negative size gives an empty surface; every access to it is a no-op.
    Surface(int width, int height, Pixel fill = 0);
    // Pixels kept in `store` (nullptr: the heap), also after a Resize.
    Surface(int width, int height, Pixel fill, std::shared_ptr<PixelStore> store);
    // A copy lives on the heap; an assigned surface keeps its own store. Both copy the pixels as
    // one block (through the allocator they would go one by one).
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    Rect Bounds() const { return {0, 0, FWidth, FHeight}; }
    bool IsEmpty() const { return FWidth <= 0 || FHeight <= 0; }

    // Reallocates; the content is undefined afterwards (filled with `fill`).
    void Resize(int width, int height, Pixel fill = 0);

    // Out-of-bounds reads give 0 and out-of-bounds writes are dropped.
    Pixel At(int x, int y) const;
    void Set(int x, int y, Pixel p);

    Pixel* Row(int y) { return FPixels.data() + static_cast<std::size_t>(y) * FWidth; }
    const Pixel* Row(int y) const { return FPixels.data() + static_cast<std::size_t>(y) * FWidth; }
    const PixelVector& Pixels() const { return FPixels; }

private:
    int FWidth = 0;
    int FHeight = 0;
    PixelVector FPixels;
};

} // namespace raster
