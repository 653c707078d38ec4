/*
 * Keeps a bitmap as one row-major block in which pixel (x, y) sits at y * width + x. The
 * constructors that take a size go through Resize, which sets the dimensions and fills the block,
 * while the copy constructor goes through copy assignment. At and Set check coordinates against
 * those dimensions, so dimensions and buffer must change together.
 */
#include "platform/raster/Surface.h"

#include "platform/raster/PixelFill.h"

#include <cstring>

namespace raster {

Surface::Surface(int width, int height, Pixel fill) {
    Resize(width, height, fill);
}

Surface::Surface(int width, int height, Pixel fill, std::shared_ptr<PixelStore> store)
    : FPixels(PixelAllocator(std::move(store))) {
    Resize(width, height, fill);
}

Surface::Surface(const Surface& other) {
    *this = other;
}

Surface& Surface::operator=(const Surface& other) {
    // Without this check, clearing FPixels below would empty the source before its pixels are
    // copied.
    if (this == &other)
        return *this;
    FWidth = other.FWidth;
    FHeight = other.FHeight;
    FPixels.clear();
    FPixels.resize(other.FPixels.size());
    if (!FPixels.empty())
        std::memcpy(FPixels.data(), other.FPixels.data(), FPixels.size() * sizeof(Pixel));
    return *this;
}

void Surface::Resize(int width, int height, Pixel fill) {
    if (width <= 0 || height <= 0) {
        // An empty surface keeps no pixels, so no row pointer can reach memory it does not own.
        FWidth = 0;
        FHeight = 0;
        FPixels.clear();
        return;
    }
    FWidth = width;
    FHeight = height;
    // Widened before multiplying: 50000 x 50000 = 2,500,000,000 would overflow a 32-bit int.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    FPixels.clear(); // nothing to keep: growing then copies no pixels
    FPixels.resize(count);
    FillPixels(FPixels.data(), count, fill);
}

Pixel Surface::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return 0;
    return FPixels[static_cast<std::size_t>(y) * FWidth + x];
}

void Surface::Set(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return;
    FPixels[static_cast<std::size_t>(y) * FWidth + x] = p;
}

} // namespace raster
