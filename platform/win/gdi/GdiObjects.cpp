/*
 * Makes, finds, describes and deletes the brushes, pens, fonts and bitmaps behind GDI handles. A
 * creation call builds a GdiObject and passes it to AddObject, which charges the heap and then
 * gives ownership to the handle table; DeleteObject and GdiShutdown release that charge.
 * Everything rests on the one Tables pointer, set by GdiStartup and reset by GdiShutdown. While it
 * is null, creation returns NULL and lookups find nothing.
 */
#include "platform/win/gdi/GdiObjects.h"

#include "platform/win/gdi/GdiSubsystem.h"
#include "platform/win/gdi/GdiTables.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/kernel/System.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace win {
namespace {

std::unique_ptr<GdiTables> Tables;

// Charge and release both use this mapping, so an object is released as the record it was charged
// as.
HeapRecord RecordOf(GdiKind kind) {
    switch (kind) {
    case GdiKind::Brush:
        return HeapRecord::Brush;
    case GdiKind::Pen:
        return HeapRecord::Pen;
    case GdiKind::Font:
        return HeapRecord::Font;
    case GdiKind::Bitmap:
        return HeapRecord::Bitmap;
    }
    return HeapRecord::Brush;
}

// Charges the object's record and files it; NULL for no object, when the heap is full or when
// GDI is not running.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    // RecordOf reads the object, so the null test comes first; the charge comes last so that a
    // refused object costs nothing.
    if (!object || !Tables || !HeapCharge(RecordOf(object->Kind)))
        return nullptr;
    return Tables->Objects.Add(std::move(object));
}

std::unique_ptr<GdiObject> MakeBrush(COLORREF c, bool hollow) {
    auto o = std::make_unique<GdiObject>();
    o->Kind = GdiKind::Brush;
    // Keeps the low 24 bits, the three colour channels: 0x02FF8040 is stored as 0x00FF8040.
    o->Color = c & 0x00FFFFFF;
    o->Hollow = hollow;
    return o;
}

std::unique_ptr<GdiObject> MakePen(int style, int width, COLORREF c) {
    auto o = std::make_unique<GdiObject>();
    o->Kind = GdiKind::Pen;
    o->Color = c & 0x00FFFFFF;
    o->Hollow = style == PS_NULL;
    // Wider than any surface draws nothing more, and keeps the pen's arithmetic small.
    o->PenWidth = std::clamp(width, 1, 32767);
    return o;
}

// A bitmap of the given size, or nullptr when the size is out of range or memory runs out.
std::unique_ptr<GdiObject> MakeBitmap(int width, int height) {
    // The upper bound also keeps the pixel count within a 32-bit int: 32767 * 32767 is
    // 1,073,676,289.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    auto o = std::make_unique<GdiObject>();
    o->Kind = GdiKind::Bitmap;
    try {
        o->Pixels = raster::Surface(width, height, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return o;
}

} // namespace

GdiTables* Gdi() {
    return Tables.get();
}

GdiObject* FindGdiObject(HGDIOBJ h) {
    return Tables ? Tables->Objects.Find(h) : nullptr;
}

GdiObject* FindGdiObject(HGDIOBJ h, GdiKind kind) {
    GdiObject* o = FindGdiObject(h);
    return o && o->Kind == kind ? o : nullptr;
}

// The opened face stays in the object, so later calls reuse it and no longer look at LogFont.
raster::Font& OpenedFont(GdiObject& font) {
    if (!font.Opened) {
        raster::FontRequest request;
        request.Face =
            std::string(font.LogFont.lfFaceName,
                        strnlen(font.LogFont.lfFaceName, sizeof font.LogFont.lfFaceName));
        request.Height = font.LogFont.lfHeight;
        request.Weight = font.LogFont.lfWeight;
        request.Italic = font.LogFont.lfItalic != 0;
        font.Opened = Fonts().Open(request);
    }
    return *font.Opened;
}

HBITMAP DefaultBitmap() {
    return Tables ? Tables->DefaultBitmap : nullptr;
}

std::optional<COLORREF> BrushColor(HBRUSH brush) {
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Values this small cannot be table handles: a slot's generation starts at 1 and skips 0, so
    // the lowest handle is 0x10001. The value 6 therefore means system colour index 5.
    if (value >= 1 && value <= COLOR_BTNHIGHLIGHT + 1)
        return GetSysColor(int(value - 1));
    GdiObject* o = FindGdiObject(brush, GdiKind::Brush);
    if (!o || o->Hollow)
        return std::nullopt;
    return o->Color;
}

bool IsBrush(HBRUSH brush) {
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Must accept the same range as BrushColor.
    return (value >= 1 && value <= COLOR_BTNHIGHLIGHT + 1) ||
           FindGdiObject(brush, GdiKind::Brush) != nullptr;
}

void GdiStartup() {
    // The tables must exist before the first stock call, because AddObject returns NULL without
    // them.
    Tables = std::make_unique<GdiTables>();
    auto stock = [](int which, std::unique_ptr<GdiObject> o) {
        o->Stock = true;
        Tables->Stock[std::size_t(which)] = AddObject(std::move(o));
    };
    stock(WHITE_BRUSH, MakeBrush(RGB(255, 255, 255), false));
    stock(LTGRAY_BRUSH, MakeBrush(RGB(0xC0, 0xC0, 0xC0), false));
    stock(GRAY_BRUSH, MakeBrush(RGB(0x80, 0x80, 0x80), false));
    stock(3, MakeBrush(RGB(0x40, 0x40, 0x40), false)); // the dark grey brush
    stock(BLACK_BRUSH, MakeBrush(RGB(0, 0, 0), false));
    stock(NULL_BRUSH, MakeBrush(0, true));
    stock(WHITE_PEN, MakePen(PS_SOLID, 1, RGB(255, 255, 255)));
    stock(BLACK_PEN, MakePen(PS_SOLID, 1, RGB(0, 0, 0)));
    stock(NULL_PEN, MakePen(PS_NULL, 1, 0));
    auto font = std::make_unique<GdiObject>();
    font->Kind = GdiKind::Font;
    // The platform's system font on a VGA screen: a bold face 16 pixels high.
    font->LogFont.lfHeight = 16;
    font->LogFont.lfWeight = FW_BOLD;
    std::strcpy(font->LogFont.lfFaceName, "System");
    stock(SYSTEM_FONT, std::move(font));
    auto bitmap = MakeBitmap(1, 1);
    // This bitmap has its own field instead of a Stock entry, but needs the flag just the same to
    // make DeleteObject refuse it.
    bitmap->Stock = true;
    Tables->DefaultBitmap = AddObject(std::move(bitmap));
}

void GdiShutdown() {
    if (!Tables)
        return;
    // All returns a copy of the handles, so the loop can remove entries. Contexts go first, while
    // the objects they refer to by handle still exist.
    for (HDC dc : Tables->Contexts.All()) {
        Tables->Contexts.Remove(dc);
        HeapRelease(HeapRecord::DeviceContext);
    }
    for (HGDIOBJ h : Tables->Objects.All()) {
        // The kind is read before Remove destroys the object. Stock objects are freed here too,
        // since this path bypasses DeleteObject.
        HeapRelease(RecordOf(Tables->Objects.Find(h)->Kind));
        Tables->Objects.Remove(h);
    }
    Tables.reset();
}

} // namespace win

using win::GdiKind;
using win::GdiObject;

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf)
        return nullptr;
    auto o = std::make_unique<GdiObject>();
    o->Kind = GdiKind::Font;
    o->LogFont = *lf;
    // Forces a terminator: a name that fills the whole array loses its last character.
    o->LogFont.lfFaceName[sizeof o->LogFont.lfFaceName - 1] = '\0';
    return win::AddObject(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF c) {
    return win::AddObject(win::MakeBrush(c, false));
}

HPEN CreatePen(int style, int width, COLORREF c) {
    // Styles other than the null pen draw solid.
    return win::AddObject(win::MakePen(style, width, c));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || bitsPerPixel != 32)
        return nullptr;
    auto o = win::MakeBitmap(width, height);
    if (!o)
        return nullptr;
    if (bits) {
        // The source rows are packed without padding, so `bits` must hold width * height 32-bit
        // values. At width 10, pixel (2, 1) comes from index 12. The top byte of each value is
        // dropped.
        const auto* from = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y) {
            raster::Pixel* row = o->Pixels.Row(y);
            for (int x = 0; x < width; ++x)
                row[x] = from[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0x00FFFFFF;
        }
    }
    return win::AddObject(std::move(o));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // Every context here is 32 bits deep; NULL stands for the screen, as for CreateCompatibleDC.
    if (hdc && !win::FindDc(hdc))
        return nullptr;
    return win::AddObject(win::MakeBitmap(width, height));
}

LONG GetBitmapBits(HBITMAP bmp, LONG bytes, void* bits) {
    GdiObject* o = win::FindGdiObject(bmp, GdiKind::Bitmap);
    if (!o || !bits || bytes <= 0)
        return 0;
    // Whole pixels only, as many as fit.
    std::size_t total = o->Pixels.Pixels().size() * sizeof(raster::Pixel);
    // With 4-byte pixels, a 2 x 2 bitmap has 16 bytes; a 10-byte buffer gives 10 here, and the
    // next step cuts that to 8, two whole pixels.
    std::size_t copied = std::min<std::size_t>(total, std::size_t(bytes));
    copied -= copied % sizeof(raster::Pixel);
    std::memcpy(bits, o->Pixels.Pixels().data(), copied);
    return LONG(copied);
}

// A null `out` asks for the size needed. A buffer that is too small is left untouched and gives 0,
// as do brushes and pens.
int GetObject(HGDIOBJ obj, int size, void* out) {
    GdiObject* o = win::FindGdiObject(obj);
    if (!o)
        return 0;
    if (o->Kind == GdiKind::Bitmap) {
        if (!out)
            return int(sizeof(BITMAP));
        if (size < int(sizeof(BITMAP)))
            return 0;
        BITMAP bm;
        bm.bmWidth = o->Pixels.Width();
        bm.bmHeight = o->Pixels.Height();
        bm.bmWidthBytes = o->Pixels.Width() * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        std::memcpy(out, &bm, sizeof bm);
        return int(sizeof bm);
    }
    if (o->Kind == GdiKind::Font) {
        if (!out)
            return int(sizeof(LOGFONT));
        if (size < int(sizeof(LOGFONT)))
            return 0;
        std::memcpy(out, &o->LogFont, sizeof o->LogFont);
        return int(sizeof o->LogFont);
    }
    return 0;
}

BOOL DeleteObject(HGDIOBJ obj) {
    GdiObject* o = win::FindGdiObject(obj);
    // Contexts refer to their objects by handle, so an object still selected somewhere must stay
    // alive.
    if (!o || o->Stock || win::IsSelectedAnywhere(obj))
        return FALSE;
    // The kind must be read before Remove, which destroys the object `o` points to.
    win::HeapRelease(win::RecordOf(o->Kind));
    win::Gdi()->Objects.Remove(obj);
    return TRUE;
}

HGDIOBJ GetStockObject(int which) {
    win::GdiTables* t = win::Gdi();
    // An index in range that GdiStartup did not fill, such as 12, gives NULL.
    if (!t || which < 0 || which >= int(t->Stock.size()))
        return nullptr;
    return t->Stock[std::size_t(which)];
}
