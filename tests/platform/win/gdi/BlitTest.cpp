#include "GdiFixture.h"

#include <vector>

namespace {

using Blits = GdiFixture;

constexpr COLORREF Sentinel = RGB(0x55, 0x55, 0x55);

// A source whose every pixel is distinct: colour (x + 1, y + 1, 7).
COLORREF SourceColour(int x, int y) {
    return RGB(x + 1, y + 1, 7);
}

void FillSource(HDC dc, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc, x, y, SourceColour(x, y));
}

TEST_F(Blits, CopiesAreClippedAgainstBothSurfaces) {
    const int sw = 10, sh = 10, dw = 20, dh = 20;
    const struct {
        const char* Name;
        int X, Y, W, H, SrcX, SrcY;
        BOOL Result;
    } cases[] = {
        {"inside", 5, 5, 10, 10, 0, 0, TRUE},
        {"source past its right and bottom", 0, 0, 10, 10, 5, 5, TRUE},
        {"source at negative coordinates", 0, 0, 10, 10, -3, -2, TRUE},
        {"target at negative coordinates", -4, -4, 10, 10, 0, 0, TRUE},
        {"target past its right and bottom", 15, 15, 10, 10, 0, 0, TRUE},
        {"larger than both", -5, -5, 40, 40, -5, -5, TRUE},
        {"source wholly outside", 0, 0, 5, 5, 20, 20, TRUE},
        {"target wholly outside", 30, 30, 5, 5, 0, 0, TRUE},
        {"zero width", 0, 0, 0, 5, 0, 0, TRUE},
        {"zero height", 0, 0, 5, 0, 0, 0, TRUE},
        {"negative width", 5, 5, -3, 5, 0, 0, FALSE},
    };
    for (const auto& c : cases) {
        MemoryCanvas src(sw, sh);
        FillSource(src.Dc, sw, sh);
        MemoryCanvas dst(dw, dh, Sentinel);
        EXPECT_EQ(BitBlt(dst.Dc, c.X, c.Y, c.W, c.H, src.Dc, c.SrcX, c.SrcY, SRCCOPY), c.Result)
            << c.Name;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                int u = x - c.X, v = y - c.Y;
                int sx = c.SrcX + u, sy = c.SrcY + v;
                bool copied = c.Result && u >= 0 && u < c.W && v >= 0 && v < c.H && sx >= 0 &&
                              sx < sw && sy >= 0 && sy < sh;
                ASSERT_EQ(dst.At(x, y), copied ? SourceColour(sx, sy) : Sentinel)
                    << c.Name << " at " << x << "," << y;
            }
    }
}

TEST_F(Blits, CopiesHonourTheTargetClipAndViewports) {
    MemoryCanvas src(10, 10);
    FillSource(src.Dc, 10, 10);
    MemoryCanvas dst(10, 10, Sentinel);
    SaveDC(dst.Dc);
    IntersectClipRect(dst.Dc, 2, 2, 6, 6);
    SetViewportOrgEx(src.Dc, -1, -1, nullptr); // logical (1, 1) is pixel (0, 0)
    BitBlt(dst.Dc, 0, 0, 10, 10, src.Dc, 1, 1, SRCCOPY);
    RestoreDC(dst.Dc, -1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inClip = x >= 2 && x < 6 && y >= 2 && y < 6;
            ASSERT_EQ(dst.At(x, y), inClip ? SourceColour(x, y) : Sentinel) << x << "," << y;
        }
}

TEST_F(Blits, OverlappingCopiesWithinOneSurface) {
    const struct {
        const char* Name;
        int X, Y, SrcX, SrcY, W, H;
    } cases[] = {
        {"right", 2, 0, 0, 0, 6, 6}, {"left", 0, 0, 2, 0, 6, 6},     {"down", 0, 3, 0, 0, 8, 5},
        {"up", 0, 0, 0, 3, 8, 5},    {"diagonal", 1, 1, 0, 0, 7, 7},
    };
    for (const auto& c : cases) {
        MemoryCanvas canvas(8, 8);
        FillSource(canvas.Dc, 8, 8);
        BitBlt(canvas.Dc, c.X, c.Y, c.W, c.H, canvas.Dc, c.SrcX, c.SrcY, SRCCOPY);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                int u = x - c.X, v = y - c.Y;
                bool copied = u >= 0 && u < c.W && v >= 0 && v < c.H;
                COLORREF want = copied ? SourceColour(c.SrcX + u, c.SrcY + v) : SourceColour(x, y);
                ASSERT_EQ(canvas.At(x, y), want) << c.Name << " at " << x << "," << y;
            }
    }
}

TEST_F(Blits, PatternOperationsNeedNoSource) {
    const struct {
        DWORD Rop;
        COLORREF Expected;
    } cases[] = {
        {BLACKNESS, RGB(0, 0, 0)}, {WHITENESS, RGB(255, 255, 255)}, {PATCOPY, RGB(0, 128, 0)}};
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    for (const auto& c : cases) {
        for (int viaPatBlt = 0; viaPatBlt < 2; ++viaPatBlt) {
            MemoryCanvas canvas(6, 6, Sentinel);
            HGDIOBJ old = SelectObject(canvas.Dc, green);
            BOOL ok = viaPatBlt ? PatBlt(canvas.Dc, 1, 1, 3, 2, c.Rop)
                                : BitBlt(canvas.Dc, 1, 1, 3, 2, nullptr, 0, 0, c.Rop);
            EXPECT_TRUE(ok) << c.Rop;
            EXPECT_EQ(canvas.At(1, 1), c.Expected) << c.Rop;
            EXPECT_EQ(canvas.At(3, 2), c.Expected) << c.Rop;
            EXPECT_EQ(canvas.At(4, 2), Sentinel) << c.Rop;
            EXPECT_EQ(canvas.At(3, 3), Sentinel) << c.Rop;
            SelectObject(canvas.Dc, old);
        }
    }
    DeleteObject(green);
    MemoryCanvas canvas(4, 4, Sentinel);
    EXPECT_FALSE(BitBlt(canvas.Dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY)) << "copy needs a source";
    EXPECT_FALSE(PatBlt(canvas.Dc, 0, 0, 2, 2, SRCCOPY)) << "not a pattern operation";
    EXPECT_FALSE(BitBlt(canvas.Dc, 0, 0, 2, 2, canvas.Dc, 0, 0, 0x00660046)) << "unsupported";
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_FALSE(BitBlt(canvas.Dc, 0, 0, 2, 2, screen, 0, 0, SRCCOPY))
        << "the screen is unreadable";
    DeleteDC(screen);
    EXPECT_EQ(canvas.At(0, 0), Sentinel);
}

TEST_F(Blits, StretchingPicksTheNearestSourcePixel) {
    MemoryCanvas src(4, 4);
    FillSource(src.Dc, 4, 4);
    {
        // Doubling: each source pixel covers 2 x 2.
        MemoryCanvas dst(8, 8, Sentinel);
        EXPECT_TRUE(StretchBlt(dst.Dc, 0, 0, 8, 8, src.Dc, 0, 0, 4, 4, SRCCOPY));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(dst.At(x, y), SourceColour(x / 2, y / 2)) << x << "," << y;
    }
    {
        // Halving: every other source pixel.
        MemoryCanvas dst(2, 2, Sentinel);
        StretchBlt(dst.Dc, 0, 0, 2, 2, src.Dc, 0, 0, 4, 4, SRCCOPY);
        EXPECT_EQ(dst.At(1, 1), SourceColour(2, 2));
        EXPECT_EQ(dst.At(1, 0), SourceColour(2, 0));
    }
    {
        // A source rectangle reaching past the bitmap: those target pixels stay as they were.
        MemoryCanvas dst(8, 8, Sentinel);
        StretchBlt(dst.Dc, 0, 0, 8, 8, src.Dc, 2, 2, 4, 4, SRCCOPY);
        EXPECT_EQ(dst.At(0, 0), SourceColour(2, 2));
        EXPECT_EQ(dst.At(3, 3), SourceColour(3, 3));
        EXPECT_EQ(dst.At(4, 4), Sentinel);
        EXPECT_EQ(dst.At(7, 0), Sentinel);
    }
    {
        // Within one surface, the stretch reads the old pixels.
        MemoryCanvas canvas(4, 4);
        FillSource(canvas.Dc, 4, 4);
        StretchBlt(canvas.Dc, 0, 0, 4, 4, canvas.Dc, 0, 0, 2, 2, SRCCOPY);
        EXPECT_EQ(canvas.At(3, 3), SourceColour(1, 1));
        EXPECT_EQ(canvas.At(2, 0), SourceColour(1, 0));
    }
    MemoryCanvas dst(4, 4, Sentinel);
    EXPECT_TRUE(StretchBlt(dst.Dc, 0, 0, 0, 4, src.Dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_FALSE(StretchBlt(dst.Dc, 0, 0, 4, 4, src.Dc, 0, 0, -4, 4, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), Sentinel);
}

TEST_F(Blits, CopyIntoAWindowSurfaceRecordsOnlyTheCopiedPart) {
    MemoryCanvas src(4, 4);
    FillSource(src.Dc, 4, 4);
    raster::Surface surface(30, 30, 0);
    HDC dc = win::CreateSurfaceDC(&surface, {10, 10}, raster::Region(raster::Rect{10, 10, 30, 30}));
    // Ten by ten asked for, but the source holds only 2 x 2 from (2, 2).
    BitBlt(dc, 1, 1, 10, 10, src.Dc, 2, 2, SRCCOPY);
    EXPECT_EQ(win::SurfaceDCDamage(dc), (raster::Rect{11, 11, 13, 13}));
    EXPECT_EQ(win::FromPixel(surface.At(12, 12)), SourceColour(3, 3));
    win::DeleteSurfaceDC(dc);
}

} // namespace
