#pragma once
// A backend that shows another backend's screen at an integer scale: every surface appears at N
// times its size, each of its pixels an N x N block (no blur, so the look stays pixel-exact), and
// what comes back (pointer and window positions, the screen, the work area) is divided by N. The
// window layer and the program above it see platform pixels only and never learn the scale.
//
// Pixels. Each surface keeps a scaled copy, made in the inner backend's SurfaceStore (memory the
// X server shares, where it can) and presented from there; a present scales only the dirty
// rectangle into it. The platform's own surfaces then live on the heap: they are never shown as
// they are.
//
// Places. Where the real work area is not a multiple of N, the platform's pixels in its far half
// (right, bottom) sit the rest of it further out: a window placed k pixels in from any edge of the
// work area shows k * N real pixels in from the real edge, and comes back at the same place (a
// window goes by the half its middle lies in). A point is divided towards minus infinity, so that
// a pointer in the N x N block of a pixel is on that pixel, also left of or above a surface; a
// pointer on a surface is on that surface's grid. An area (the screen, the work area) is rounded
// inwards, so that the platform's area shown at scale N lies within the real one.
#include "platform/display/Backend.h"

#include <map>
#include <memory>

namespace display {

class ScaledBackend final : public Backend {
public:
    // `scale` from 2 to MaxScale.
    ScaledBackend(std::unique_ptr<Backend> inner, int scale);

    Backend& Inner() { return *FInner; }
    int Scale() const { return FScale; }

    SurfaceId CreateSurface(const SurfaceParams& params) override;
    void DestroySurface(SurfaceId id) override;
    void ShowSurface(SurfaceId id) override { FInner->ShowSurface(id); }
    void HideSurface(SurfaceId id) override { FInner->HideSurface(id); }
    void MoveSurface(SurfaceId id, raster::Rect bounds) override;
    void SetTitle(SurfaceId id, const std::string& title) override { FInner->SetTitle(id, title); }
    void SetSurfaceKind(SurfaceId id, SurfaceKind kind, SurfaceId owner) override {
        FInner->SetSurfaceKind(id, kind, owner);
    }
    void RaiseSurface(SurfaceId id) override { FInner->RaiseSurface(id); }
    void ActivateSurface(SurfaceId id) override { FInner->ActivateSurface(id); }
    SurfaceId ActiveSurface() const override { return FInner->ActiveSurface(); }
    void Present(SurfaceId id, const raster::Surface& pixels, const raster::Rect& dirty) override;
    bool BeginSystemMove(SurfaceId id, raster::Point screen) override;
    void SetIcon(SurfaceId id, const std::vector<IconImage>& icon) override;
    raster::Rect ScreenRect() const override { return Down(FInner->ScreenRect()); }
    raster::Rect WorkArea() const override { return Down(FInner->WorkArea()); }
    int PaletteSize() const override { return FInner->PaletteSize(); }
    int BitsPerPixel() const override { return FInner->BitsPerPixel(); }
    raster::Point PointerPosition() const override { return Down(FInner->PointerPosition()); }
    Millis Now() const override { return FInner->Now(); }
    std::vector<InputEvent> Wait(std::optional<Millis> deadline) override;
    void Wake() override { FInner->Wake(); }

    raster::Rect Up(raster::Rect window) const; // a window's real place
    raster::Point Down(raster::Point p) const;
    raster::Rect Down(raster::Rect area) const; // rounded inwards

private:
    struct Axis;
    // The mapping along an axis whose real work area runs from `low` to `high`.
    Axis AxisOf(int low, int high) const;
    Axis Horizontal() const;
    Axis Vertical() const;
    // A real point in platform pixels on the grid of a window at `window`.
    raster::Point DownOnWindow(raster::Point p, raster::Rect window) const;

    struct Shown {
        raster::Rect Bounds;    // in platform pixels, as the caller last set or was told
        raster::Surface Pixels; // the scaled copy the inner backend presents
    };

    std::unique_ptr<Backend> FInner;
    int FScale;
    std::map<SurfaceId, Shown> FSurfaces;
};

// `backend` shown at `scale`: itself at scale 1, else wrapped in a ScaledBackend.
std::unique_ptr<Backend> WithScale(std::unique_ptr<Backend> backend, int scale);

// The backend beneath a scale, or `backend` itself when it is not scaled.
Backend& Unscaled(Backend& backend);

// `from`'s pixels of `area`, each as a `scale` x `scale` block at `scale` times its place in `to`
// (which holds at least that much).
void ReplicatePixels(const raster::Surface& from, raster::Rect area, raster::Surface& to,
                     int scale);

} // namespace display
