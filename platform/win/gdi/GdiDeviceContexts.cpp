/*
 * Keeps the device contexts behind HDC handles and turns their state into places to draw. A
 * context is taken from NewDc, given its kind and initial state, and entered in the GDI table by
 * AddDc; RemoveDc takes it out again and may keep it for reuse. Calls on a handle look it up with
 * FindDc and read or change its current state, which SaveDC and RestoreDC stack and unstack.
 * Drawing code maps logical coordinates with ToSurface and then asks PainterFor for a painter,
 * which combines target, clip and damage.
 */
#include "platform/win/gdi/GdiDeviceContexts.h"

#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/GdiTables.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/kernel/System.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>

namespace win {

// Looked up afresh on each call, because a memory context's target changes with the bitmap
// selected into it. Null means there is nothing to draw on: a display context, or a bitmap handle
// that no longer finds a bitmap.
raster::Surface* DeviceContext::Target() const {
    switch (Kind) {
    case DcKind::Surface:
        return WindowSurface;
    case DcKind::Memory:
        if (GdiObject* bmp = FindGdiObject(State.Bitmap, GdiKind::Bitmap))
            return &bmp->Pixels;
        return nullptr;
    case DcKind::Display:
        return nullptr;
    }
    return nullptr;
}

// A display context has a region although it has no target, so clip queries on it answer with the
// screen's rectangle.
raster::Region DeviceContext::BaseRegion() const {
    switch (Kind) {
    case DcKind::Surface:
        return BaseClip;
    case DcKind::Memory:
        if (raster::Surface* s = Target())
            return raster::Region(s->Bounds());
        return {};
    case DcKind::Display:
        return raster::Region(Backend().ScreenRect());
    }
    return {};
}

raster::Region DeviceContext::EffectiveClip() const {
    raster::Region clip = BaseRegion();
    // An unset clip means no restriction, while a clip that is set but empty lets nothing through;
    // the optional keeps the two apart.
    if (State.Clip)
        clip.Intersect(*State.Clip);
    return clip;
}

namespace {

// Far beyond any surface, yet far from overflowing: coordinates are clamped to it, which
// changes no pixel that can be drawn.
constexpr std::int64_t CoordinateLimit = std::int64_t(1) << 30;

// The sum must be formed in 64 bits before it gets here; clamping an int that had already
// overflowed would be too late.
int Clamped(std::int64_t v) {
    return int(std::clamp(v, -CoordinateLimit, CoordinateLimit));
}

} // namespace

// A position at the limit of 2^30 with width 100 gets its right edge clamped to 2^30 as well,
// which makes the rectangle empty.
raster::Rect AreaAt(raster::Point at, std::int64_t width, std::int64_t height) {
    return {at.X, at.Y, Clamped(at.X + width), Clamped(at.Y + height)};
}

raster::Point DeviceContext::ToSurface(int x, int y) const {
    return {Clamped(std::int64_t(x) + State.Viewport.x + BaseOrigin.X),
            Clamped(std::int64_t(y) + State.Viewport.y + BaseOrigin.Y)};
}

// Each edge is clamped by itself and the edges are not put in order, so a reversed RECT stays
// reversed.
raster::Rect DeviceContext::ToSurface(const RECT& r) const {
    std::int64_t dx = std::int64_t(State.Viewport.x) + BaseOrigin.X;
    std::int64_t dy = std::int64_t(State.Viewport.y) + BaseOrigin.Y;
    return {Clamped(r.left + dx), Clamped(r.top + dy), Clamped(r.right + dx),
            Clamped(r.bottom + dy)};
}

// The inverse of ToSurface for points that the clamping left alone.
raster::Point DeviceContext::ToLogical(raster::Point p) const {
    return {Clamped(std::int64_t(p.X) - State.Viewport.x - BaseOrigin.X),
            Clamped(std::int64_t(p.Y) - State.Viewport.y - BaseOrigin.Y)};
}

std::optional<raster::Painter> DeviceContext::PainterFor(const raster::Rect& limit) {
    return PainterFor(limit, EffectiveClip());
}

// Returns nothing when no pixel could be reached, and then leaves the damage untouched. Callers
// take that as a drawing call with no visible effect, not necessarily as an error.
std::optional<raster::Painter> DeviceContext::PainterFor(const raster::Rect& limit,
                                                         const raster::Region& clip,
                                                         bool recordDamage) {
    raster::Surface* target = Target();
    if (!target || limit.IsEmpty())
        return std::nullopt;
    raster::Region region = clip;
    // Cutting to the target's bounds as well keeps the painter on the surface even if the clip
    // passed in reaches beyond it.
    region.Intersect(limit.Intersect(target->Bounds()));
    if (region.IsEmpty())
        return std::nullopt;
    // Recorded before anything is drawn, from the bounds of the clipped region, so the damage may
    // cover more than the pixels that change.
    if (recordDamage)
        Damage = Damage.Union(region.Bounds());
    return raster::Painter(*target, std::move(region));
}

// For callers that passed recordDamage false and know the drawn extent only afterwards. It cuts to
// the bounds of the clip, not to its exact shape.
void DeviceContext::RecordDamage(const raster::Rect& drawn, const raster::Painter& painter) {
    Damage = Damage.Union(drawn.Intersect(painter.Clip().Bounds()));
}

// The pointer belongs to the table; RemoveDc hands the context on, so the pointer must not be used
// after that.
DeviceContext* FindDc(HDC hdc) {
    GdiTables* t = Gdi();
    return t ? t->Contexts.Find(hdc) : nullptr;
}

namespace {

constexpr std::size_t KeptContexts = 8; // more than are ever open at once in a paint

std::vector<std::unique_ptr<DeviceContext>>& FreeContexts() {
    static std::vector<std::unique_ptr<DeviceContext>> kept;
    return kept;
}

// Once eight contexts are kept, a further one is destroyed here when `dc` goes out of scope.
void KeepForReuse(std::unique_ptr<DeviceContext> dc) {
    auto& kept = FreeContexts();
    if (kept.size() < KeptContexts)
        kept.push_back(std::move(dc));
}

} // namespace

std::unique_ptr<DeviceContext> NewDc() {
    auto& kept = FreeContexts();
    if (kept.empty())
        return std::make_unique<DeviceContext>();
    std::unique_ptr<DeviceContext> dc = std::move(kept.back());
    kept.pop_back();
    // The vector is moved out before the reset, which would otherwise replace it. clear() drops
    // the old states but keeps the capacity for the next SaveDC.
    std::vector<DcState> saved = std::move(dc->Saved);
    saved.clear();
    *dc = DeviceContext{};
    dc->Saved = std::move(saved);
    // The state holds no stock objects yet: callers set Kind and State before AddDc.
    return dc;
}

HDC AddDc(std::unique_ptr<DeviceContext> dc) {
    GdiTables* t = Gdi();
    // The tables are tested first so that no heap record is charged without them. On failure the
    // context is destroyed with the parameter.
    if (!t || !HeapCharge(HeapRecord::DeviceContext))
        return nullptr;
    return t->Contexts.Add(std::move(dc));
}

bool RemoveDc(HDC hdc) {
    GdiTables* t = Gdi();
    std::unique_ptr<DeviceContext> dc = t ? t->Contexts.Take(hdc) : nullptr;
    if (!dc)
        return false;
    // Balances the charge made in AddDc. It comes after the check, so removing an unknown handle
    // releases nothing.
    HeapRelease(HeapRecord::DeviceContext);
    KeepForReuse(std::move(dc));
    return true;
}

namespace {

bool Holds(const DcState& s, HGDIOBJ obj) {
    return s.Font == obj || s.Brush == obj || s.Pen == obj || s.Bitmap == obj;
}

int RegionType(const raster::Region& r) {
    if (r.IsEmpty())
        return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

bool IsSelectedAnywhere(HGDIOBJ obj) {
    GdiTables* t = Gdi();
    // A null object has to be turned away: contexts that are not memory contexts hold a null
    // Bitmap, which would match it.
    if (!t || !obj)
        return false;
    // Saved states count too, since RestoreDC can make their objects current again.
    return t->Contexts.AnyOf([obj](const DeviceContext& dc) {
        return Holds(dc.State, obj) ||
               std::any_of(dc.Saved.begin(), dc.Saved.end(),
                           [obj](const DcState& s) { return Holds(s, obj); });
    });
}

// Bitmap stays null here; CreateCompatibleDC fills it in for memory contexts.
DcState InitialDcState() {
    DcState s;
    s.Font = GetStockObject(SYSTEM_FONT);
    s.Brush = GetStockObject(WHITE_BRUSH);
    s.Pen = GetStockObject(BLACK_PEN);
    return s;
}

} // namespace win

using win::DcKind;
using win::DeviceContext;

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    if (!driver)
        return nullptr;
    // Driver names are case-insensitive on the platform.
    const char* display = "DISPLAY";
    std::size_t n = std::strlen(driver);
    // Equal lengths let the loop below index both strings with one counter.
    if (n != std::strlen(display))
        return nullptr;
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(driver[i])) != display[i])
            return nullptr;
    auto dc = win::NewDc();
    dc->Kind = DcKind::Display;
    dc->State = win::InitialDcState();
    return win::AddDc(std::move(dc));
}

HDC CreateCompatibleDC(HDC hdc) {
    // NULL stands for the screen, as on the platform.
    if (hdc && !win::FindDc(hdc))
        return nullptr;
    // A null `hdc` skips the lookup above, so the tables are checked here before the default
    // bitmap is asked for.
    if (!win::Gdi())
        return nullptr;
    auto dc = win::NewDc();
    dc->Kind = DcKind::Memory;
    dc->State = win::InitialDcState();
    // Gives the new context a target from the start. Nothing is taken over from `hdc`, which is
    // only checked.
    dc->State.Bitmap = win::DefaultBitmap();
    return win::AddDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = win::FindDc(hdc);
    // A window's context goes back through ReleaseDC / EndPaint, not here.
    if (!dc || dc->Kind == DcKind::Surface)
        return FALSE;
    return win::RemoveDc(hdc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DeviceContext* dc = win::FindDc(hdc);
    win::GdiObject* o = win::FindGdiObject(obj);
    if (!dc || !o)
        return nullptr;
    // The kind of the object picks the slot, and the handle it held is returned so that the caller
    // can select it back.
    HGDIOBJ* slot = nullptr;
    switch (o->Kind) {
    case win::GdiKind::Font:
        slot = &dc->State.Font;
        break;
    case win::GdiKind::Brush:
        slot = &dc->State.Brush;
        break;
    case win::GdiKind::Pen:
        slot = &dc->State.Pen;
        break;
    case win::GdiKind::Bitmap:
        // Only a memory context takes a bitmap, and a bitmap is in one context at a time (the
        // shared 1 x 1 start-up bitmap excepted).
        if (dc->Kind != DcKind::Memory)
            return nullptr;
        // Selecting the bitmap that is already current is allowed and changes nothing.
        if (obj != dc->State.Bitmap && obj != win::DefaultBitmap() && win::IsSelectedAnywhere(obj))
            return nullptr;
        slot = &dc->State.Bitmap;
        break;
    }
    HGDIOBJ old = *slot;
    *slot = obj;
    return old;
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return 0;
    dc->Saved.push_back(dc->State);
    // The new depth doubles as the level for RestoreDC, so levels start at 1 and 0 can stand for
    // failure.
    return int(dc->Saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || saved == 0)
        return FALSE;
    int count = int(dc->Saved.size());
    // Negative values count back from the newest state: with three saved, -1 gives 3 + 1 - 1 =
    // level 3 and -3 gives level 1.
    int level = saved < 0 ? count + 1 + saved : saved;
    if (level < 1 || level > count)
        return FALSE;
    dc->State = dc->Saved[std::size_t(level - 1)];
    // The restored level is dropped together with all above it. Restoring level 2 of 3 leaves one
    // saved state, so the copy above must come first.
    dc->Saved.resize(std::size_t(level - 1));
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!win::FindDc(hdc))
        return 0;
    // The answers come from the display backend and are the same for each kind of context; the
    // handle is only checked.
    display::Backend& b = win::Backend();
    int palette = b.PaletteSize();
    switch (index) {
    case HORZRES:
        return b.ScreenRect().Width();
    case VERTRES:
        return b.ScreenRect().Height();
    case BITSPIXEL:
        return b.BitsPerPixel();
    case PLANES:
        return 1;
    case NUMCOLORS:
        // A palette display reports its reserved static colours; a deeper one has no table.
        if (palette > 0)
            return palette < 20 ? palette : 20;
        // Without a palette, 4 bits per pixel give 1 << 4 = 16 colours, and more than 8 bits give
        // -1.
        return b.BitsPerPixel() <= 8 ? 1 << b.BitsPerPixel() : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | (palette > 0 ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return palette > 0 ? palette : 0;
    default:
        return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->State.TextColor;
    // Masking off the high byte means a stored colour can never equal CLR_INVALID, so the old
    // colour returned later is not mistaken for a failure.
    dc->State.TextColor = c & 0x00FFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = win::FindDc(hdc);
    return dc ? dc->State.TextColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF c) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->State.BkColor;
    dc->State.BkColor = c & 0x00FFFFFF;
    return old;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = win::FindDc(hdc);
    // Other modes are refused and leave the state alone. Neither valid mode is 0, so 0 marks
    // failure clearly.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = dc->State.BkMode;
    dc->State.BkMode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = win::FindDc(hdc);
    return dc ? dc->State.BkMode : 0;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->State.Viewport;
    // Moves where later logical coordinates land. The clip region stays put, as it is held in
    // surface coordinates.
    dc->State.Viewport = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* out) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->State.Viewport;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->State.Viewport;
    // Wraps like the platform's 32-bit arithmetic instead of overflowing.
    dc->State.Viewport.x = LONG(std::uint32_t(dc->State.Viewport.x) + std::uint32_t(dx));
    dc->State.Viewport.y = LONG(std::uint32_t(dc->State.Viewport.y) + std::uint32_t(dy));
    return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return REGION_ERROR;
    // The first clip call starts from the base region; later ones narrow the stored region, so a
    // clip can only shrink until RestoreDC brings back an earlier state.
    raster::Region clip = dc->State.Clip ? *dc->State.Clip : dc->BaseRegion();
    clip.Intersect(dc->ToSurface(RECT{left, top, right, bottom}));
    dc->State.Clip = clip;
    // The type describes what can really be drawn to, after the base region is applied again, not
    // just the stored clip.
    return win::RegionType(dc->EffectiveClip());
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc)
        return REGION_ERROR;
    // Subtracting needs a region to cut from, hence the base region when no clip is set. Cutting
    // the middle out of a single rectangle leaves several, reported as COMPLEXREGION.
    raster::Region clip = dc->State.Clip ? *dc->State.Clip : dc->BaseRegion();
    clip.Subtract(dc->ToSurface(RECT{left, top, right, bottom}));
    dc->State.Clip = clip;
    return win::RegionType(dc->EffectiveClip());
}

int GetClipBox(HDC hdc, RECT* r) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !r)
        return REGION_ERROR;
    raster::Region clip = dc->EffectiveClip();
    if (clip.IsEmpty()) {
        *r = RECT{};
        return NULLREGION;
    }
    raster::Rect b = clip.Bounds();
    // Only the corner is translated; the size is added afterwards, since the mapping shifts
    // without scaling.
    raster::Point p = dc->ToLogical({b.Left, b.Top});
    *r = RECT{p.X, p.Y, p.X + b.Width(), p.Y + b.Height()};
    return win::RegionType(clip);
}
