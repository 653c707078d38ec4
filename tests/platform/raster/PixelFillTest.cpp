// Filling runs of pixels: every pixel of the run, none beyond it, whatever the length.
#include "platform/raster/PixelFill.h"
#include "platform/raster/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using raster::Pixel;

TEST(PixelFill, FillsTheRunAndNothingElse) {
    constexpr Pixel Guard = 0xDEADBE, Colour = 0x123456;
    for (std::size_t count : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 169, 1000, 4097}) {
        SCOPED_TRACE(count);
        std::vector<Pixel> pixels(count + 2, Guard);
        raster::FillPixels(pixels.data() + 1, count, Colour);
        EXPECT_EQ(pixels.front(), Guard);
        EXPECT_EQ(pixels.back(), Guard);
        EXPECT_EQ(std::count(pixels.begin() + 1, pixels.end() - 1, Colour), std::ptrdiff_t(count));
    }
}

// Rectangles of every width from a pixel to wider than the run copied row to row, through a clip
// of two pieces: exactly the rectangle within the clip changes.
TEST(PixelFill, PainterFillsRectanglesOfAnyWidthWithinItsClip) {
    for (int width : {1, 2, 8, 9, 40}) {
        SCOPED_TRACE(width);
        raster::Surface s(60, 20, 0);
        raster::Region clip(raster::Rect{0, 0, 60, 8});
        clip.Add(raster::Rect{0, 12, 60, 20});
        raster::Painter(s, clip).FillRect(raster::Rect::FromSize(3, 2, width, 15), 0xFF);
        int wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                bool inside = x >= 3 && x < 3 + width && y >= 2 && y < 17 && (y < 8 || y >= 12);
                wrong += s.At(x, y) != (inside ? 0xFFu : 0u);
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
