/*
 * Checks the life of GDI objects: creation, selection, description, deletion and the heap space
 * they are charged for. A table of makers lets several tests run the same steps for brushes, pens,
 * fonts and bitmaps. Handles go stale on deletion, and deletion is refused while a context or one
 * of its saved states holds the object, so the tests deselect before they delete. The heap tests
 * compare against a level taken at their start, so whatever they create must be gone again by
 * their end.
 */
#include "GdiFixture.h"

#include "platform/win/kernel/Heaps.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

using GdiObjects = GdiFixture;

// A name too long for the array is cut, leaving its last byte untouched. Fields not set here stay
// as LOGFONT's own construction leaves them.
LOGFONT MakeLogFont(const char* name, LONG height, LONG weight = FW_NORMAL) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, name, sizeof lf.lfFaceName - 1);
    return lf;
}

// One maker per kind of object, for the tables below.
struct Maker {
    // Labels failures, since the tests loop over all the kinds.
    const char* Name;
    // Makes a new object on each call, which the caller has to delete.
    std::function<HGDIOBJ()> Make;
};

// The heap test adds up one record size for each kind listed here, so a new kind needs a matching
// term there.
std::vector<Maker> Makers() {
    return {
        {"brush", [] { return CreateSolidBrush(RGB(1, 2, 3)); }},
        {"pen", [] { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }},
        {"font",
         [] {
             LOGFONT lf = MakeLogFont("MS Sans Serif", -8);
             return CreateFontIndirect(&lf);
         }},
        {"bitmap", [] { return CreateBitmap(4, 4, 1, 32, nullptr); }},
    };
}

TEST_F(GdiObjects, StaleHandlesOfEveryKindAreRejected) {
    MemoryCanvas canvas(8, 8);
    for (const Maker& m : Makers()) {
        HGDIOBJ obj = m.Make();
        ASSERT_NE(obj, nullptr) << m.Name;
        ASSERT_TRUE(DeleteObject(obj)) << m.Name;
        // A new object may take the freed slot; the old handle must not reach it.
        HGDIOBJ tenant = m.Make();
        // Even if the new object sits in the same slot, its handle value must differ, or the old
        // handle would reach it.
        EXPECT_NE(tenant, obj) << m.Name;
        EXPECT_FALSE(DeleteObject(obj)) << m.Name;
        EXPECT_EQ(SelectObject(canvas.Dc, obj), nullptr) << m.Name;
        BITMAP bm;
        EXPECT_EQ(GetObject(obj, sizeof bm, &bm), 0) << m.Name;
        EXPECT_TRUE(DeleteObject(tenant)) << m.Name;
    }
    RECT r{0, 0, 4, 4};
    HBRUSH brush = CreateSolidBrush(0);
    DeleteObject(brush);
    // Drawing with a deleted brush reports 0 instead of falling back to some other brush.
    EXPECT_EQ(FillRect(canvas.Dc, &r, brush), 0);
    EXPECT_EQ(FrameRect(canvas.Dc, &r, brush), 0);
    HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
    DeleteObject(bmp);
    std::uint32_t bits[4];
    EXPECT_EQ(GetBitmapBits(bmp, sizeof bits, bits), 0);
    // Values that were never handles.
    for (auto value : {std::uintptr_t(0), std::uintptr_t(0x12345), std::uintptr_t(0xFFFF0001)}) {
        auto h = reinterpret_cast<HGDIOBJ>(value);
        EXPECT_FALSE(DeleteObject(h));
        EXPECT_EQ(SelectObject(canvas.Dc, h), nullptr);
        // For a live bitmap, a null buffer asks for the size needed, so 0 shows that the handle
        // itself was turned down.
        EXPECT_EQ(GetObject(h, 0, nullptr), 0);
    }
}

// Runs the calls that take a context on one already deleted. Each fails with its own kind of
// value: null for handles, CLR_INVALID for colours, REGION_ERROR for clip calls, and 0 or FALSE
// for the rest.
TEST_F(GdiObjects, StaleDeviceContextsAreRejected) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    RECT r{0, 0, 4, 4};
    TEXTMETRIC tm;
    SIZE size;
    POINT p;
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), 0);
    EXPECT_EQ(FillRect(dc, &r, GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_EQ(DrawText(dc, "x", 1, &r, 0), 0);
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    EXPECT_FALSE(GetTextMetrics(dc, &tm));
    EXPECT_FALSE(GetTextExtentPoint(dc, "x", 1, &size));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, BLACKNESS));
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 2, 2));
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);
    EXPECT_EQ(SaveDC(dc), 0);
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_EQ(GetClipBox(dc, &r), REGION_ERROR);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 1, 1), REGION_ERROR);
    EXPECT_FALSE(SetViewportOrgEx(dc, 1, 1, &p));
    // A stale context is not treated like a null one. Null stands for the screen and succeeds in
    // both of these calls.
    EXPECT_EQ(CreateCompatibleBitmap(dc, 4, 4), nullptr);
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    DrawFocusRect(dc, &r); // no effect, no crash
}

TEST_F(GdiObjects, StockAndSelectedObjectsCannotBeDeleted) {
    for (int which : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                      BLACK_PEN, NULL_PEN, SYSTEM_FONT}) {
        HGDIOBJ stock = GetStockObject(which);
        ASSERT_NE(stock, nullptr) << which;
        EXPECT_FALSE(DeleteObject(stock)) << which;
        // The refused deletion must leave the stock object in place under the same handle.
        EXPECT_EQ(GetStockObject(which), stock) << which;
    }
    // Numbers that name no stock object give null.
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);

    MemoryCanvas canvas(4, 4);
    for (const Maker& m : Makers()) {
        HGDIOBJ obj = m.Make();
        // The object replaces the current one of its own kind, so what comes back is the brush,
        // pen, font or bitmap to put back later.
        HGDIOBJ previous = SelectObject(canvas.Dc, obj);
        ASSERT_NE(previous, nullptr) << m.Name;
        EXPECT_FALSE(DeleteObject(obj)) << m.Name << " while selected";
        // Kept by a saved state, it is still in use.
        SaveDC(canvas.Dc);
        // The context itself no longer uses the object now, but the saved state does, and that
        // alone must block deletion.
        SelectObject(canvas.Dc, previous);
        EXPECT_FALSE(DeleteObject(obj)) << m.Name << " while saved";
        ASSERT_TRUE(RestoreDC(canvas.Dc, -1));
        // Restoring made the object current again and used up the saved state. Getting it back
        // from this call proves the first, and this deselection ends its last use.
        EXPECT_EQ(SelectObject(canvas.Dc, previous), obj) << m.Name;
        EXPECT_TRUE(DeleteObject(obj)) << m.Name << " once deselected";
    }
}

TEST_F(GdiObjects, ABitmapLivesInOneMemoryContextOnly) {
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(first, bmp);
    ASSERT_NE(old, nullptr);
    // Refused because the first context still holds the bitmap.
    EXPECT_EQ(SelectObject(second, bmp), nullptr);
    EXPECT_EQ(SelectObject(screen, bmp), nullptr) << "a screen context takes no bitmap";
    SelectObject(first, old);
    EXPECT_NE(SelectObject(second, bmp), nullptr) << "free again once deselected";
    // A deleted context lets go of what it held.
    DeleteDC(second);
    // The second context was deleted with the bitmap still selected, so this succeeds only if
    // deleting a context releases its bitmap.
    EXPECT_TRUE(DeleteObject(bmp));
    DeleteDC(first);
    DeleteDC(screen);
}

TEST_F(GdiObjects, BitmapSizesOutOfRangeAreRefused) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Each side may run from 1 to 32767. The rows test both ends of that range and the values just
    // beyond them.
    const struct {
        int Width, Height;
        bool Made;
    } cases[] = {
        {1, 1, true},      {32767, 1, true},      {1, 32767, true}, {0, 1, false},
        {1, 0, false},     {-1, 5, false},        {5, -1, false},   {32768, 1, false},
        {1, 32768, false}, {INT32_MAX, 1, false},
    };
    for (const auto& c : cases) {
        // Both ways of making a bitmap must keep the same limits.
        for (int compatible = 0; compatible < 2; ++compatible) {
            HBITMAP b = compatible ? CreateCompatibleBitmap(dc, c.Width, c.Height)
                                   : CreateBitmap(c.Width, c.Height, 1, 32, nullptr);
            EXPECT_EQ(b != nullptr, c.Made) << c.Width << "x" << c.Height;
            if (b)
                DeleteObject(b);
        }
    }
    EXPECT_EQ(CreateBitmap(4, 4, 1, 24, nullptr), nullptr) << "32 bits per pixel only";
    HBITMAP forScreen = CreateCompatibleBitmap(nullptr, 4, 4);
    EXPECT_NE(forScreen, nullptr) << "no context: like the screen";
    DeleteObject(forScreen);
    // More than one colour plane is refused, as are depths other than 32.
    EXPECT_EQ(CreateBitmap(4, 4, 2, 32, nullptr), nullptr);
    DeleteDC(dc);
}

TEST_F(GdiObjects, BitmapBitsAndObjectDescriptions) {
    // Stored pixels have red in the high byte, so 0x778899 reads back below as RGB(0x77, 0x88,
    // 0x99).
    const std::uint32_t pixels[6] = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x000001};
    HBITMAP bmp = CreateBitmap(3, 2, 1, 32, pixels);
    ASSERT_NE(bmp, nullptr);

    std::uint32_t back[6] = {};
    EXPECT_EQ(GetBitmapBits(bmp, sizeof back, back), LONG(sizeof back));
    EXPECT_EQ(0, std::memcmp(back, pixels, sizeof back));
    // Only whole pixels, only as many as asked for.
    std::uint32_t some[2] = {0xFEFEFEFE, 0xFEFEFEFE};
    // Seven bytes hold one whole pixel of four, so 4 is returned and the second element keeps its
    // marker value.
    EXPECT_EQ(GetBitmapBits(bmp, 7, some), 4);
    EXPECT_EQ(some[0], pixels[0]);
    EXPECT_EQ(some[1], 0xFEFEFEFEu);

    // The bits are what a memory context draws into: row by row, top first.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    // The pixel at (x, y) is element y * 3 + x, so (2, 0) is element 2 and (0, 1) is element 3,
    // the first of the second row.
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0x77, 0x88, 0x99));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0xAA, 0xBB, 0xCC));
    SelectObject(dc, old);
    DeleteDC(dc);

    BITMAP bm;
    // Without a buffer the call returns the size needed. A buffer one byte too small gets 0, not a
    // partial description.
    EXPECT_EQ(GetObject(bmp, 0, nullptr), int(sizeof(BITMAP)));
    EXPECT_EQ(GetObject(bmp, sizeof bm - 1, &bm), 0);
    ASSERT_EQ(GetObject(bmp, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    // Three pixels of four bytes make a row of 12.
    EXPECT_EQ(bm.bmWidthBytes, 12);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(bmp);

    LOGFONT lf = MakeLogFont("MS Sans Serif", -8, FW_BOLD);
    lf.lfItalic = 1;
    HFONT font = CreateFontIndirect(&lf);
    LOGFONT out;
    ASSERT_EQ(GetObject(font, sizeof out, &out), int(sizeof out));
    EXPECT_STREQ(out.lfFaceName, "MS Sans Serif");
    // The height comes back as it was given, sign included, not turned into a cell height.
    EXPECT_EQ(out.lfHeight, -8);
    EXPECT_EQ(out.lfWeight, FW_BOLD);
    EXPECT_EQ(out.lfItalic, 1);
    DeleteObject(font);

    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(GetObject(brush, sizeof out, &out), 0) << "no description for brushes";
    DeleteObject(brush);
}

TEST_F(GdiObjects, EveryObjectIsChargedToTheGdiHeapWhileItLives) {
    // The level is not assumed to be zero, as the running system may hold GDI objects of its own.
    const std::size_t before = win::HeapUsed(win::Heap::Gdi);
    const unsigned userBefore = GetFreeSystemResources(GFSR_USERRESOURCES);
    std::vector<HGDIOBJ> live;
    for (int round = 0; round < 50; ++round)
        for (const Maker& m : Makers())
            live.push_back(m.Make());
    std::vector<HDC> contexts;
    for (int i = 0; i < 20; ++i)
        contexts.push_back(CreateCompatibleDC(nullptr));
    contexts.push_back(CreateDC("DISPLAY", nullptr, nullptr, nullptr));
    // Fifty rounds make 50 of each of the four kinds, and the contexts are 20 in memory plus one
    // for the display, 21 in all. Objects are charged by record, so a bitmap's pixels don't count
    // here.
    const std::size_t expected =
        50 * (win::RecordSize(win::HeapRecord::Brush) + win::RecordSize(win::HeapRecord::Pen) +
              win::RecordSize(win::HeapRecord::Font) + win::RecordSize(win::HeapRecord::Bitmap)) +
        21 * win::RecordSize(win::HeapRecord::DeviceContext);
    EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), before + expected);
    EXPECT_LT(GetFreeSystemResources(GFSR_GDIRESOURCES), 100u);
    EXPECT_EQ(GetFreeSystemResources(GFSR_USERRESOURCES), userBefore) << "nothing of USER";

    for (HGDIOBJ o : live)
        EXPECT_TRUE(DeleteObject(o));
    // Both kinds of context are ended by DeleteDC and must return their full charge.
    for (HDC dc : contexts)
        EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), before) << "a create/delete cycle leaks nothing";
    // Refused deletions release nothing.
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), before);
}

TEST_F(GdiObjects, CreationFailsWhenTheGdiHeapIsFull) {
    const std::size_t before = win::HeapUsed(win::Heap::Gdi);
    std::vector<HGDIOBJ> brushes;
    // Creates brushes until one is refused; the null result ends the loop.
    while (HBRUSH b = CreateSolidBrush(0)) {
        brushes.push_back(b);
        // Stops a run in which creation never fails, which would otherwise loop without end.
        ASSERT_LT(brushes.size(), win::HeapSize) << "the heap never filled";
    }
    EXPECT_LE(win::HeapUsed(win::Heap::Gdi), win::HeapSize);
    // The heap counts as full when less than one brush record is left, not when it is used to the
    // last byte.
    EXPECT_GT(win::HeapUsed(win::Heap::Gdi) + win::RecordSize(win::HeapRecord::Brush),
              win::HeapSize);
    // The small remainder must be reported as 0 percent free.
    EXPECT_EQ(GetFreeSystemResources(GFSR_GDIRESOURCES), 0u);
    EXPECT_EQ(GetFreeSystemResources(GFSR_SYSTEMRESOURCES), 0u) << "the smaller of the two";

    // Every kind fails alike, and nothing is charged for the failures.
    LOGFONT lf = MakeLogFont("System", 16);
    // Taken after the refused brush, so a charge left behind by any failure below would show.
    const std::size_t full = win::HeapUsed(win::Heap::Gdi);
    EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), nullptr);
    EXPECT_EQ(CreateFontIndirect(&lf), nullptr);
    EXPECT_EQ(CreateBitmap(1, 1, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    EXPECT_EQ(CreateDC("DISPLAY", nullptr, nullptr, nullptr), nullptr);
    raster::Surface surface(4, 4);
    EXPECT_EQ(win::CreateSurfaceDC(&surface, {0, 0}, raster::Region(surface.Bounds())), nullptr);
    EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), full);

    // One freed record makes room for one new object.
    DeleteObject(brushes.back());
    brushes.pop_back();
    // This relies on a pen record fitting into the space of one brush record plus the remainder.
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_NE(pen, nullptr);
    DeleteObject(pen);
    // The brush freed above was also taken off the list, so none is deleted twice and the heap
    // returns to its starting level.
    for (HGDIOBJ b : brushes)
        DeleteObject(b);
    EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), before);
}

} // namespace
