/*
 * Checks device contexts from opening to deletion: capabilities, viewport origin, clip region,
 * saved states and the drawing calls. The tests share no state, and most of them draw through a
 * MemoryCanvas and read the result back with GetPixel on the same context, so a reading depends on
 * the origin and clip set at that moment. The window-context test draws into a raster::Surface it
 * holds itself and compares stored pixels, whose byte order differs from COLORREF. Later steps
 * within a test often rely on pixels or state left by earlier ones, so their order matters.
 */
#include "GdiFixture.h"

#include <climits>
#include <string>

namespace {

using DeviceContexts = GdiFixture;

// Each row starts the screen again with its own palette size and depth, and its context is opened
// and deleted within the same pass. The colour count is not simply the palette size: a 256-entry
// palette reports 20, a 16-entry one reports 16, and a screen without a palette reports -1.
TEST_F(DeviceContexts, DisplayCapabilitiesWithAndWithoutPalette) {
    const struct {
        int Palette, Bits;
        int SizePalette, NumColors;
        bool PaletteCap;
    } screens[] = {
        {0, 24, 0, -1, false},
        {256, 8, 256, 20, true},
        {16, 4, 16, 16, true},
    };
    for (const auto& s : screens) {
        Start({.PaletteSize = s.Palette, .BitsPerPixel = s.Bits});
        HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 640);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 480);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), s.Bits);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), s.SizePalette) << s.Palette;
        EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), s.NumColors) << s.Palette;
        EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, s.PaletteCap) << s.Palette;
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
        // An index that names no capability gives 0.
        EXPECT_EQ(GetDeviceCaps(dc, 12345), 0);
        EXPECT_TRUE(DeleteDC(dc));
    }
}

TEST_F(DeviceContexts, OnlyTheDisplayDriverOpens) {
    // The name is compared without regard to case but must match as a whole: a trailing blank, a
    // shortened name, an empty string and null all fail to open.
    const struct {
        const char* Driver;
        bool Opens;
    } cases[] = {{"DISPLAY", true}, {"display", true},   {"Display", true}, {"PRINTER", false},
                 {"", false},       {"DISPLAY ", false}, {"DISP", false},   {nullptr, false}};
    for (const auto& c : cases) {
        HDC dc = CreateDC(c.Driver, nullptr, nullptr, nullptr);
        EXPECT_EQ(dc != nullptr, c.Opens) << (c.Driver ? c.Driver : "(null)");
        if (dc) {
            EXPECT_TRUE(DeleteDC(dc));
        }
    }
}

TEST_F(DeviceContexts, TheDisplayContextDrawsNothing) {
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    RECT r{0, 0, 10, 10};
    // The fill reports success although no pixel is kept, which is why reading one back gives
    // CLR_INVALID. The clip box still spans the whole 640 by 480 screen.
    EXPECT_EQ(FillRect(dc, &r, GetStockObject(BLACK_BRUSH)), 1);
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 640, 480}));
    DeleteDC(dc);
}

TEST_F(DeviceContexts, WindowContextsDrawWithinTheirClipAndRecordDamage) {
    raster::Surface surface(40, 30, 0);
    // Client area at (4, 6); only part of it visible.
    raster::Region visible(raster::Rect{4, 6, 24, 16});
    // The origin puts logical (0, 0) on surface pixel (4, 6), while the visible region is given in
    // surface coordinates.
    HDC dc = win::CreateSurfaceDC(&surface, {4, 6}, visible);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(win::SurfaceDCDamage(dc), (raster::Rect{}));
    EXPECT_FALSE(DeleteDC(dc)) << "a window's context is given back by the window layer";

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Shifted by the origin this spans (-96, -94) to (104, 106), more than the whole surface, so
    // the visible region alone decides what turns red.
    RECT big{-100, -100, 100, 100};
    FillRect(dc, &big, red);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(surface.At(x, y), visible.Contains({x, y}) ? 0xFF0000u : 0u) << x << "," << y;
    // Damage is the part really painted, not the rectangle that was asked for.
    EXPECT_EQ(win::SurfaceDCDamage(dc), (raster::Rect{4, 6, 24, 16}));

    // Drawing outside the visible part adds no damage; drawing inside adds its bounds.
    HDC second = win::CreateSurfaceDC(&surface, {4, 6}, visible);
    // On the surface this is (34, 6) to (39, 11): inside the bitmap, but right of the visible edge
    // at column 24.
    RECT outside{30, 0, 35, 5};
    FillRect(second, &outside, red);
    EXPECT_EQ(win::SurfaceDCDamage(second), (raster::Rect{}));
    SetPixel(second, 1, 1, RGB(0, 255, 0));
    EXPECT_EQ(surface.At(5, 7), 0x00FF00u) << "logical (1, 1) is client (1, 1)";
    RECT small{2, 3, 4, 5};
    FillRect(second, &small, red);
    // The single pixel covers (5, 7) to (6, 8) and the small fill (6, 9) to (8, 11). Damage is one
    // rectangle bounding both.
    EXPECT_EQ(win::SurfaceDCDamage(second), (raster::Rect{5, 7, 8, 11}));

    // DeleteDC refuses these contexts, so they must be given back here. The handle is stale
    // afterwards, and reading through it fails.
    win::DeleteSurfaceDC(dc);
    win::DeleteSurfaceDC(second);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    DeleteObject(red);
}

TEST_F(DeviceContexts, ViewportOriginAndClipCalls) {
    MemoryCanvas canvas(20, 20, RGB(0, 0, 0));
    HDC dc = canvas.Dc;
    // Starting from -1 shows that the call really wrote the previous origin, which is 0.
    POINT old{-1, -1};
    EXPECT_TRUE(SetViewportOrgEx(dc, 5, 3, &old));
    EXPECT_EQ(old.x, 0);
    // The offset adds to the origin in force, (5, 3) to (6, 4), and hands back the one before it.
    EXPECT_TRUE(OffsetViewportOrgEx(dc, 1, 1, &old));
    EXPECT_EQ(old.x, 5);
    POINT now;
    GetViewportOrgEx(dc, &now);
    EXPECT_EQ(now.x, 6);
    EXPECT_EQ(now.y, 4);
    SetPixel(dc, 0, 0, RGB(255, 255, 255));
    // With the origin back at zero, the pixel drawn at logical (0, 0) is found at its bitmap
    // position (6, 4).
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(dc, 6, 4), RGB(255, 255, 255));

    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
    // Clip calls take logical coordinates.
    SetViewportOrgEx(dc, 2, 2, nullptr);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 10), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    // The clip stays fixed to the bitmap when the origin moves. Logical (0, 0, 10, 10) was set
    // under origin (2, 2), so it reads as (2, 2, 12, 12) once the origin is zero.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{2, 2, 12, 12}));
    // A hole inside the clip leaves an area that one rectangle can't describe, hence the complex
    // result.
    EXPECT_EQ(ExcludeClipRect(dc, 5, 5, 7, 7), COMPLEXREGION);

    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, white);
    // The probes sit on the borders: 11 is the last column and row inside the clip and 12 the
    // first outside, while the hole takes 5 and 6 but not 7. Clipped pixels read as CLR_INVALID,
    // which also counts as not painted.
    const struct {
        int X, Y;
        bool Painted;
    } probes[] = {{2, 2, true},  {11, 11, true}, {12, 12, false}, {1, 5, false},
                  {5, 5, false}, {6, 6, false},  {7, 7, true},    {4, 5, true}};
    for (const auto& p : probes)
        EXPECT_EQ(GetPixel(dc, p.X, p.Y) == RGB(255, 255, 255), p.Painted) << p.X << "," << p.Y;
    // No overlap leaves an empty clip. GetClipBox then still fills in the box, with zeros.
    EXPECT_EQ(IntersectClipRect(dc, 50, 50, 60, 60), NULLREGION);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    EXPECT_EQ(box, (RECT{}));
    DeleteObject(white);
}

TEST_F(DeviceContexts, SaveAndRestoreBringBackTheState) {
    MemoryCanvas canvas(10, 10);
    HDC dc = canvas.Dc;
    // Three states are stacked up. Level 1 holds the first colour with default mode, origin and
    // clip; level 2 holds the second colour with all three changed; level 3 differs from level 2
    // in its colour alone.
    SetTextColor(dc, RGB(1, 1, 1));
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(2, 2, 2));
    SetBkMode(dc, TRANSPARENT);
    IntersectClipRect(dc, 0, 0, 1, 1);
    SetViewportOrgEx(dc, 3, 3, nullptr);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(3, 3, 3));
    EXPECT_EQ(SaveDC(dc), 3);

    // With three levels saved, 0 names none, and 4 and -4 lie just past either end. A refused call
    // must leave the stack as it was, because the restores below count on all three levels.
    const struct {
        int Level;
        BOOL Result;
    } invalid[] = {{0, FALSE}, {4, FALSE}, {-4, FALSE}};
    for (const auto& c : invalid)
        EXPECT_EQ(RestoreDC(dc, c.Level), c.Result) << c.Level;

    EXPECT_TRUE(RestoreDC(dc, -1)); // the newest: level 3
    EXPECT_EQ(GetTextColor(dc), RGB(3, 3, 3));
    EXPECT_TRUE(RestoreDC(dc, 1)); // drops level 2 as well
    EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
    // Mode, origin and clip were changed after level 1 was saved, so all of them must return to
    // their defaults along with the colour.
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
    EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing saved any more";
    // Numbering starts again at 1 once the stack is empty.
    EXPECT_EQ(SaveDC(dc), 1);
}

TEST_F(DeviceContexts, ColoursAndModes) {
    MemoryCanvas canvas(2, 2);
    // The setters return the previous value, so these first calls also check the defaults: black
    // text on an opaque white background.
    EXPECT_EQ(SetTextColor(canvas.Dc, RGB(10, 20, 30)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(canvas.Dc), RGB(10, 20, 30));
    EXPECT_EQ(SetBkColor(canvas.Dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(canvas.Dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(canvas.Dc, 7), 0) << "unknown modes are refused";
    EXPECT_EQ(GetBkMode(canvas.Dc), TRANSPARENT);
    // Red is the low byte of a colour value and the high byte of a pixel.
    EXPECT_EQ(win::ToPixel(RGB(0x12, 0x34, 0x56)), 0x123456u);
    // RGB(0x12, 0x34, 0x56) has the value 0x563412, so converting swaps the outer bytes, and both
    // directions must agree.
    EXPECT_EQ(win::FromPixel(0x123456u), RGB(0x12, 0x34, 0x56));
}

TEST_F(DeviceContexts, FillsFramesAndRectangles) {
    MemoryCanvas canvas(10, 10, RGB(0, 0, 0));
    HDC dc = canvas.Dc;
    RECT r{1, 1, 5, 4};
    // A system colour can stand in for a brush handle as its index plus one, which keeps index 0
    // apart from a null handle.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(canvas.At(1, 1), RGB(0xC0, 0xC0, 0xC0)) << "a system colour as brush";
    EXPECT_EQ(canvas.At(4, 3), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(canvas.At(5, 3), RGB(0, 0, 0)) << "right edge excluded";
    EXPECT_EQ(FillRect(dc, &r, GetStockObject(NULL_BRUSH)), 1);
    EXPECT_EQ(canvas.At(1, 1), RGB(0xC0, 0xC0, 0xC0)) << "the hollow brush paints nothing";

    RECT frame{0, 0, 10, 10};
    FrameRect(dc, &frame, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    // The frame is one pixel wide and lies inside the rectangle, so with edge 10 excluded its last
    // corner is (9, 9).
    EXPECT_EQ(canvas.At(9, 9), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(9, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(1, 1), RGB(0xC0, 0xC0, 0xC0)) << "the inside is left alone";

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // The pen draws the border and the brush fills what is left. Columns 2 to 7 and rows 2 to 6
    // are covered, which leaves columns 3 to 6 and rows 3 to 5 for blue.
    EXPECT_TRUE(Rectangle(dc, 2, 2, 8, 7));
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(7, 6), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(8, 6), RGB(0, 0, 0)) << "right and bottom edges excluded";
    EXPECT_EQ(canvas.At(7, 7), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(6, 5), RGB(0, 0, 255));
    // Selecting the stock objects also takes the red pen and blue brush out of the context. The
    // blue left from the first call shows whether the hollow brush touched the inside.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(Rectangle(dc, 2, 2, 8, 7));
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(4, 4), RGB(0, 0, 255)) << "a hollow brush leaves the inside";
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(DeviceContexts, LinesLeaveOutTheirEndPoint) {
    // The start point is drawn and the end point is not, in either direction, so a line of no
    // length draws nothing. Starts a thousand million pixels away must give the same pixels as the
    // unclipped line. On the line to (6, 2), y is x / 3 rounded to the nearest row: 0.33 gives 0
    // at x = 1, 0.67 gives 1 at x = 2 and 1.67 gives 2 at x = 5.
    const struct {
        POINT From, To;
        std::vector<POINT> Drawn;
        POINT NotDrawn;
    } cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {5, 1}},
        {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}, {1, 1}},
        {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}, {2, 3}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}, {3, 3}},
        {{4, 4}, {4, 4}, {}, {4, 4}},
        {{-1000000000, 1}, {5, 1}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, {5, 1}},
        {{-1000000000, -1000000000}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}, {3, 3}},
        {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}, {6, 2}},
    };
    for (const auto& c : cases) {
        MemoryCanvas canvas(8, 8, RGB(255, 255, 255));
        MoveToEx(canvas.Dc, c.From.x, c.From.y, nullptr);
        EXPECT_TRUE(LineTo(canvas.Dc, c.To.x, c.To.y));
        // Counting all black pixels catches stray ones that checking the listed points would miss.
        int black = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                black += canvas.At(x, y) == RGB(0, 0, 0);
        EXPECT_EQ(black, int(c.Drawn.size()));
        for (POINT p : c.Drawn)
            EXPECT_EQ(canvas.At(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
        EXPECT_EQ(canvas.At(c.NotDrawn.x, c.NotDrawn.y), RGB(255, 255, 255));
        POINT pos;
        // MoveToEx hands back the old position, which is how the test learns where LineTo left it.
        MoveToEx(canvas.Dc, 0, 0, &pos);
        EXPECT_EQ(pos.x, c.To.x) << "the current position moves to the end";
        EXPECT_EQ(pos.y, c.To.y);
    }
}

TEST_F(DeviceContexts, PixelsOutsideTheBitmapOrClipAreInvalid) {
    MemoryCanvas canvas(4, 4, RGB(0, 0, 0));
    EXPECT_EQ(SetPixel(canvas.Dc, 1, 2, RGB(9, 8, 7)), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(canvas.Dc, 1, 2), RGB(9, 8, 7));
    // One point just beyond each of the four sides.
    for (POINT p : {POINT{-1, 0}, POINT{0, -1}, POINT{4, 0}, POINT{0, 4}}) {
        EXPECT_EQ(SetPixel(canvas.Dc, p.x, p.y, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(canvas.Dc, p.x, p.y), CLR_INVALID);
    }
    // Pixel (2, 2) exists in the bitmap, but outside the clip it can be neither written nor read.
    IntersectClipRect(canvas.Dc, 0, 0, 1, 1);
    EXPECT_EQ(SetPixel(canvas.Dc, 2, 2, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.Dc, 2, 2), CLR_INVALID);
}

TEST_F(DeviceContexts, AFreshMemoryContextHoldsAOnePixelBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 5, 5);
    HGDIOBJ stock = SelectObject(dc, bmp);
    ASSERT_NE(stock, nullptr);
    // The one-pixel bitmap is refused even though no longer selected here; it behaves like a stock
    // object.
    EXPECT_FALSE(DeleteObject(stock));
    EXPECT_NE(GetPixel(dc, 4, 4), CLR_INVALID) << "selecting a bitmap retargets the context";
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{0, 0, 5, 5}));
    // The bitmap must leave the context first, since a selected object can't be deleted.
    SelectObject(dc, stock);
    DeleteObject(bmp);
    DeleteDC(dc);
}

// Freed contexts are reused: a new one must not inherit anything of one deleted before it.
TEST_F(DeviceContexts, ANewContextStartsFreshAfterOthersWereDeleted) {
    // The first round gives a baseline; later rounds can receive the context object that the round
    // before used up.
    for (int round = 0; round < 3; ++round) {
        HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0)) << round;
        EXPECT_EQ(GetBkMode(dc), OPAQUE) << round;
        POINT origin{-1, -1};
        GetViewportOrgEx(dc, &origin);
        EXPECT_EQ(origin.x, 0) << round;
        RECT box;
        GetClipBox(dc, &box);
        EXPECT_EQ(box, (RECT{0, 0, 1, 1})) << "the one-pixel bitmap, unclipped";
        EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing saved";
        EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID) << "no bitmap of an earlier context";

        // From here on the round dirties what the checks above look at: bitmap, colour, mode,
        // origin, clip and saved states.
        HBITMAP bmp = CreateCompatibleBitmap(dc, 8, 8);
        HGDIOBJ stock = SelectObject(dc, bmp);
        SetTextColor(dc, RGB(9, 9, 9));
        SetBkMode(dc, TRANSPARENT);
        SetViewportOrgEx(dc, 4, 4, nullptr);
        SaveDC(dc);
        IntersectClipRect(dc, 0, 0, 1, 1);
        SaveDC(dc);
        // The bitmap is still selected and also held by two saved states. Deleting the context has
        // to release all of these, or deleting the bitmap below would be refused.
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_FALSE(DeleteDC(dc)) << "the old handle is stale even when its object is reused";
        EXPECT_FALSE(DeleteObject(stock));
        EXPECT_TRUE(DeleteObject(bmp)) << "selected in no context any more";
    }
}

TEST_F(DeviceContexts, FocusRectangleInvertsEveryOtherPixelOfItsFrame) {
    MemoryCanvas canvas(8, 6, RGB(0, 0, 0));
    RECT r{1, 1, 7, 5};
    DrawFocusRect(canvas.Dc, &r);
    int inverted = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // The rectangle is 6 by 4 pixels with its last column at 6 and last row at 4, so the
            // frame has 2 * 6 + 2 * 4 - 4 = 16 pixels.
            bool onFrame =
                (x >= 1 && x < 7 && y >= 1 && y < 5) && (x == 1 || x == 6 || y == 1 || y == 4);
            if (canvas.At(x, y) == RGB(255, 255, 255)) {
                ++inverted;
                EXPECT_TRUE(onFrame) << x << "," << y;
            }
        }
    EXPECT_EQ(inverted, 8) << "half of the frame's 16 pixels";
    EXPECT_NE(canvas.At(1, 1), canvas.At(2, 1)) << "alternating";
    // Inverting the same pixels twice restores them, which requires the pattern to fall on the
    // same pixels in both calls.
    DrawFocusRect(canvas.Dc, &r);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(canvas.At(x, y), RGB(0, 0, 0)) << "a second call takes it away";
}

} // namespace

namespace {

TEST_F(DeviceContexts, ExtremeCoordinatesAreDrawnWithoutOverflow) {
    MemoryCanvas src(4, 4, RGB(0, 255, 0));
    MemoryCanvas canvas(8, 8, RGB(0, 0, 0));
    const COLORREF white = RGB(255, 255, 255);
    // Reads through the context, so the counts hold while its viewport origin is zero; the origin
    // is moved only after the last count.
    auto count = [&](COLORREF c) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                n += canvas.At(x, y) == c;
        return n;
    };
    // Its width, INT_MAX - INT_MIN, is 4294967295 and doesn't fit in an int.
    RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    FillRect(canvas.Dc, &everything, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(count(white), 64);
    DrawFocusRect(canvas.Dc, &everything); // its frame lies far outside
    EXPECT_EQ(count(white), 64);
    MoveToEx(canvas.Dc, INT_MIN, INT_MIN, nullptr);
    LineTo(canvas.Dc, INT_MAX, INT_MAX); // through the canvas, from far away
    // Both ends lie on the main diagonal, so exactly (0, 0) to (7, 7) turn black with the default
    // pen.
    EXPECT_EQ(count(RGB(0, 0, 0)), 8);

    // The source rectangle [INT_MIN, -1) covers none of the source bitmap.
    PatBlt(canvas.Dc, 0, 0, 8, 8, BLACKNESS);
    // A copy that finds nothing to copy still succeeds.
    EXPECT_TRUE(BitBlt(canvas.Dc, 0, 0, INT_MAX, INT_MAX, src.Dc, INT_MIN, INT_MIN, SRCCOPY));
    EXPECT_EQ(count(RGB(0, 255, 0)), 0);
    // Landing far away leaves the target alone; reaching back from far away copies.
    EXPECT_TRUE(BitBlt(canvas.Dc, INT_MAX - 2, 0, 4, 4, src.Dc, 0, 0, SRCCOPY));
    EXPECT_EQ(count(RGB(0, 255, 0)), 0);
    // From INT_MIN + 4 on, INT_MAX wide: columns up to 3 (exclusive) on both sides.
    EXPECT_TRUE(BitBlt(canvas.Dc, INT_MIN + 4, 0, INT_MAX, 4, src.Dc, INT_MIN + 4, 0, SRCCOPY));
    // INT_MIN + 4 + INT_MAX is 3, so columns 0 to 2 of four rows are copied.
    EXPECT_EQ(count(RGB(0, 255, 0)), 3 * 4);
    EXPECT_EQ(canvas.At(2, 3), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(3, 0), RGB(0, 0, 0));
    EXPECT_TRUE(StretchBlt(canvas.Dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, src.Dc, INT_MIN, INT_MIN,
                           INT_MAX, INT_MAX, SRCCOPY));

    SetViewportOrgEx(canvas.Dc, INT_MAX, INT_MAX, nullptr);
    // Adding INT_MAX to an origin already at INT_MAX leaves the int range. The resulting origin
    // isn't checked; the fill and text calls after it just have to cope.
    OffsetViewportOrgEx(canvas.Dc, INT_MAX, 1, nullptr);
    PatBlt(canvas.Dc, 0, 0, 8, 8, WHITENESS);
    // Centring and right alignment work from the rectangle's width, which again exceeds an int.
    RECT r{INT_MIN, 0, INT_MAX, 20};
    for (UINT format : {UINT(DT_CENTER), UINT(DT_RIGHT | DT_WORDBREAK),
                        UINT(DT_SINGLELINE | DT_VCENTER), UINT(DT_SINGLELINE | DT_BOTTOM)})
        DrawText(canvas.Dc, "abc", -1, &r, format);
    // Only five columns are left before INT_MAX, fewer than the text needs, so its right edge has
    // to stop there.
    RECT measured{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX};
    DrawText(canvas.Dc, "abc", -1, &measured, DT_CALCRECT);
    EXPECT_EQ(measured.right, INT_MAX) << "the extent saturates";
}

} // namespace
