/*
 * Translates between the platform's coordinates and those of an inner backend that works in screen
 * pixels. Bounds and pixels are enlarged on their way in, while event positions are divided on
 * their way out of Wait. The map from surface id to last known bounds and enlarged copy ties the
 * two ways together: CreateSurface fills it, Wait corrects it when a window was moved, and
 * MoveSurface and Present ignore an id that is not in it.
 */
#include "platform/display/ScaledBackend.h"

#include "platform/display/DisplayScale.h"

#include <cassert>
#include <cstring>

namespace display {

namespace {

// Plain division truncates towards zero, which would put -1 and 1 both on pixel 0 at scale 2. Here
// -1 gives -((1 + 1) / 2) = -1, and -3 gives -2.
int FloorDiv(int a, int n) {
    return a >= 0 ? a / n : -((-a + n - 1) / n);
}
int CeilDiv(int a, int n) {
    return -FloorDiv(-a, n);
}

IconPixels Replicated(const raster::Surface& from, int scale) {
    auto to = std::make_shared<raster::Surface>(from.Width() * scale, from.Height() * scale);
    ReplicatePixels(from, from.Bounds(), *to, scale);
    return to;
}

} // namespace

void ReplicatePixels(const raster::Surface& from, raster::Rect area, raster::Surface& to,
                     int scale) {
    area = area.Intersect(from.Bounds());
    if (area.IsEmpty())
        return;
    assert(to.Width() >= area.Right * scale && to.Height() >= area.Bottom * scale &&
           "the scaled surface holds the area");
    // Widened before multiplying, so the byte count is not computed in int.
    const std::size_t rowBytes = std::size_t(area.Width()) * scale * sizeof(raster::Pixel);
    for (int y = area.Top; y < area.Bottom; ++y) {
        const raster::Pixel* in = from.Row(y) + area.Left;
        raster::Pixel* first = to.Row(y * scale) + area.Left * scale;
        raster::Pixel* out = first;
        if (scale == 2) {
            for (int x = 0; x < area.Width(); ++x, out += 2)
                out[0] = out[1] = in[x];
        } else {
            for (int x = 0; x < area.Width(); ++x)
                for (int k = 0; k < scale; ++k)
                    *out++ = in[x];
        }
        // Only the first row of each block is built pixel by pixel; the other scale - 1 rows are
        // copies of it.
        for (int k = 1; k < scale; ++k)
            std::memcpy(to.Row(y * scale + k) + area.Left * scale, first, rowBytes);
    }
}

ScaledBackend::ScaledBackend(std::unique_ptr<Backend> inner, int scale)
    : FInner(std::move(inner)), FScale(scale) {
    assert(FInner && scale >= 2 && scale <= MaxScale && "a scale the backend can show");
}

raster::Rect ScaledBackend::Up(raster::Rect r) const {
    return {r.Left * FScale, r.Top * FScale, r.Right * FScale, r.Bottom * FScale};
}

raster::Point ScaledBackend::Down(raster::Point p) const {
    return {FloorDiv(p.X, FScale), FloorDiv(p.Y, FScale)};
}

// At scale 3 a span from 5 to 100 becomes 2 to 33, which Up turns into 6 to 99, inside the
// original. A span holding no whole block comes out empty or inverted.
raster::Rect ScaledBackend::Down(raster::Rect area) const {
    return {CeilDiv(area.Left, FScale), CeilDiv(area.Top, FScale), FloorDiv(area.Right, FScale),
            FloorDiv(area.Bottom, FScale)};
}

SurfaceId ScaledBackend::CreateSurface(const SurfaceParams& params) {
    SurfaceParams scaled = params;
    scaled.Bounds = Up(params.Bounds);
    SurfaceId id = FInner->CreateSurface(scaled);
    // Kept unscaled, since MoveSurface compares it with what the caller passes.
    FSurfaces[id].Bounds = params.Bounds;
    return id;
}

void ScaledBackend::DestroySurface(SurfaceId id) {
    FInner->DestroySurface(id);
    FSurfaces.erase(id);
}

void ScaledBackend::MoveSurface(SurfaceId id, raster::Rect bounds) {
    auto it = FSurfaces.find(id);
    // A window the manager left at a place between two platform pixels stays there until the
    // platform really moves it.
    if (it == FSurfaces.end() || it->second.Bounds == bounds)
        return;
    it->second.Bounds = bounds;
    FInner->MoveSurface(id, Up(bounds));
}

void ScaledBackend::Present(SurfaceId id, const raster::Surface& pixels,
                            const raster::Rect& dirty) {
    auto it = FSurfaces.find(id);
    if (it == FSurfaces.end())
        return;
    raster::Rect area = dirty.Intersect(pixels.Bounds());
    if (area.IsEmpty())
        return;
    raster::Surface& scaled = it->second.Pixels;
    // The copy outlives each present, so a dirty rectangle is enough until the caller's surface
    // changes size.
    if (scaled.Width() != pixels.Width() * FScale || scaled.Height() != pixels.Height() * FScale) {
        scaled = raster::Surface(pixels.Width() * FScale, pixels.Height() * FScale, 0,
                                 FInner->SurfaceStore());
        area = pixels.Bounds(); // a new copy has nothing of the old one
    }
    ReplicatePixels(pixels, area, scaled, FScale);
    FInner->Present(id, scaled, Up(area));
}

bool ScaledBackend::BeginSystemMove(SurfaceId id, raster::Point screen) {
    return FInner->BeginSystemMove(id, {screen.X * FScale, screen.Y * FScale});
}

void ScaledBackend::SetIcon(SurfaceId id, const std::vector<IconImage>& icon) {
    std::vector<IconImage> scaled;
    for (const IconImage& image : icon) {
        if (!image.Pixels)
            continue;
        IconImage& out = scaled.emplace_back();
        // An even scale starts from the finer image: at scale 4 Double is enlarged twice, at scale
        // 3 Pixels three times.
        if (image.Double && FScale % 2 == 0)
            out.Pixels = FScale == 2 ? image.Double : Replicated(*image.Double, FScale / 2);
        else
            out.Pixels = Replicated(*image.Pixels, FScale);
    }
    FInner->SetIcon(id, scaled);
}

std::vector<InputEvent> ScaledBackend::Wait(std::optional<Millis> deadline) {
    std::vector<InputEvent> events = FInner->Wait(deadline);
    for (InputEvent& e : events) {
        e.Position = Down(e.Position);
        e.Screen = Down(e.Screen);
        if (e.EventType != InputEvent::Type::Moved)
            continue;
        if (auto it = FSurfaces.find(e.Surface); it != FSurfaces.end()) {
            raster::Rect& b = it->second.Bounds;
            // Only the place changes, not the size. A window left at 101 at scale 2 is recorded at
            // 50, so a later MoveSurface to 50 does not pull it to 100.
            b = b.Offset(e.Screen.X - b.Left, e.Screen.Y - b.Top);
        }
    }
    return events;
}

std::unique_ptr<Backend> WithScale(std::unique_ptr<Backend> backend, int scale) {
    // A null backend passes through, so the caller can still test for failure.
    if (scale <= 1 || !backend)
        return backend;
    return std::make_unique<ScaledBackend>(std::move(backend), scale);
}

Backend& Unscaled(Backend& backend) {
    auto* scaled = dynamic_cast<ScaledBackend*>(&backend);
    return scaled ? scaled->Inner() : backend;
}

} // namespace display
