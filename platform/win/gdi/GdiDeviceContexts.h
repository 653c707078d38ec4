#pragma once
// Inside GDI: the device context behind an HDC, and how drawing reaches its surface.
#include "platform/raster/Painter.h"
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"
#include "platform/win/Windows.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace win {

enum class DcKind {
    Surface, // a window's retained surface (GetDC, BeginPaint)
    Memory,  // draws into the bitmap selected into it
    Display, // the screen as a whole: answers questions, draws nothing
};

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
    POINT Viewport;                     // device coordinates of logical (0, 0)
    std::optional<raster::Region> Clip; // set by the clip calls; surface coordinates
    HGDIOBJ Font = nullptr;
    HGDIOBJ Brush = nullptr;
    HGDIOBJ Pen = nullptr;
    HGDIOBJ Bitmap = nullptr; // memory contexts only
    COLORREF TextColor = RGB(0, 0, 0);
    COLORREF BkColor = RGB(255, 255, 255);
    int BkMode = OPAQUE;
    POINT Position; // MoveToEx / LineTo, logical coordinates
};

struct DeviceContext {
    DcKind Kind = DcKind::Memory;
    raster::Surface* WindowSurface = nullptr; // Surface contexts
    raster::Point BaseOrigin;                 // surface coordinates of device (0, 0)
    raster::Region BaseClip;                  // Surface contexts: what the window layer allows
    DcState State;
    std::vector<DcState> Saved;
    raster::Rect Damage; // bounds of everything drawn, surface coordinates

    // The surface drawn into: the window's, the selected bitmap's, or none.
    raster::Surface* Target() const;
    // Where drawing may go: the base clip (or the target's bounds) and the clip calls' region.
    raster::Region EffectiveClip() const;
    // The limit the clip calls start from.
    raster::Region BaseRegion() const;

    // Surface coordinates, clamped far beyond any surface so that no arithmetic overflows.
    raster::Point ToSurface(int x, int y) const;
    // The exact offset from logical to surface coordinates, for translations between contexts.
    std::int64_t OffsetX() const { return std::int64_t(State.Viewport.x) + BaseOrigin.X; }
    std::int64_t OffsetY() const { return std::int64_t(State.Viewport.y) + BaseOrigin.Y; }
    raster::Rect ToSurface(const RECT& r) const;
    raster::Point ToLogical(raster::Point surface) const;

    // A painter clipped to `limit` within the effective clip, or nothing when there is no
    // target. Records `limit` (clipped) as damage: call it with the bounds of what is drawn.
    std::optional<raster::Painter> PainterFor(const raster::Rect& limit);
    // With recordDamage false the caller records what it drew itself (RecordDamage).
    std::optional<raster::Painter> PainterFor(const raster::Rect& limit, const raster::Region& clip,
                                              bool recordDamage = true);
    void RecordDamage(const raster::Rect& drawn, const raster::Painter& painter);
};

// The rectangle of the given size at `at`, its far edges kept from overflowing.
raster::Rect AreaAt(raster::Point at, std::int64_t width, std::int64_t height);

// The context, or nullptr for a null, stale or foreign handle.
DeviceContext* FindDc(HDC hdc);
// A context in its initial state (not yet added). Contexts come and go at every paint, so the
// ones removed before are reused, with the storage their saved states had.
std::unique_ptr<DeviceContext> NewDc();
// Adds a context, charging its heap record; NULL when the heap is full.
HDC AddDc(std::unique_ptr<DeviceContext> dc);
bool RemoveDc(HDC hdc);
// Whether any context holds the object, now or in a saved state.
bool IsSelectedAnywhere(HGDIOBJ obj);
// The stock font, brush and pen a fresh context starts with.
DcState InitialDcState();

} // namespace win
