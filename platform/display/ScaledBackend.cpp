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

// One axis of the mapping. A platform pixel p is at p * Scale in the near half of the work area
// and at p * Scale + Rest in the far half, where Rest (0 to Scale - 1) is what the real work area
// holds beyond the platform's: so a window k pixels in from either edge of the work area is k *
// Scale real pixels in from the real edge. A span (a window; a pixel) is placed as a whole, by the
// half its middle lies in, so that its pixels stay Scale apart.
struct ScaledBackend::Axis {
    int Scale;
    int Low, High; // the work area's edges in platform pixels
    int Rest;

    bool FromFar(int from, int length) const { return 2 * from + length > Low + High; }
    int Offset(int from, int length) const { return FromFar(from, length) ? Rest : 0; }
    int Up(int from, int length) const { return from * Scale + Offset(from, length); }
    // The platform's place of a span of `length` that begins at `real`: the inverse of Up, and
    // towards minus infinity between two places.
    int Down(int real, int length) const {
        int far = FloorDiv(real - Rest, Scale);
        return FromFar(far, length) ? far : FloorDiv(real, Scale);
    }
    // The first and the last platform pixel wholly within [from, to), as an area's edges.
    int DownLow(int from) const {
        int near = CeilDiv(from, Scale);
        return FromFar(near, 1) ? CeilDiv(from - Rest, Scale) : near;
    }
    int DownHigh(int to) const {
        int far = FloorDiv(to - Rest, Scale);
        return FromFar(far - 1, 1) ? far : FloorDiv(to, Scale);
    }
};

ScaledBackend::Axis ScaledBackend::AxisOf(int low, int high) const {
    const int top = FloorDiv(high, FScale);
    return {FScale, CeilDiv(low, FScale), top, high - top * FScale};
}

ScaledBackend::Axis ScaledBackend::Horizontal() const {
    const raster::Rect work = FInner->WorkArea();
    return AxisOf(work.Left, work.Right);
}

ScaledBackend::Axis ScaledBackend::Vertical() const {
    const raster::Rect work = FInner->WorkArea();
    return AxisOf(work.Top, work.Bottom);
}

raster::Rect ScaledBackend::Up(raster::Rect window) const {
    const int w = window.Width(), h = window.Height();
    return raster::Rect::FromSize(Horizontal().Up(window.Left, w), Vertical().Up(window.Top, h),
                                  w * FScale, h * FScale);
}

raster::Point ScaledBackend::Down(raster::Point p) const {
    return {Horizontal().Down(p.X, 1), Vertical().Down(p.Y, 1)};
}

raster::Rect ScaledBackend::Down(raster::Rect area) const {
    const Axis x = Horizontal(), y = Vertical();
    return {x.DownLow(area.Left), y.DownLow(area.Top), x.DownHigh(area.Right),
            y.DownHigh(area.Bottom)};
}

raster::Point ScaledBackend::DownOnWindow(raster::Point p, raster::Rect window) const {
    const Axis x = Horizontal(), y = Vertical();
    return {FloorDiv(p.X - x.Offset(window.Left, window.Width()), FScale),
            FloorDiv(p.Y - y.Offset(window.Top, window.Height()), FScale)};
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
    raster::Point real{screen.X * FScale, screen.Y * FScale};
    if (auto it = FSurfaces.find(id); it != FSurfaces.end()) {
        const raster::Rect& b = it->second.Bounds;
        real.X += Horizontal().Offset(b.Left, b.Width());
        real.Y += Vertical().Offset(b.Top, b.Height());
    }
    return FInner->BeginSystemMove(id, real);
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
        e.Position = {FloorDiv(e.Position.X, FScale), FloorDiv(e.Position.Y, FScale)};
        auto it = FSurfaces.find(e.Surface);
        if (it == FSurfaces.end()) {
            e.Screen = Down(e.Screen);
            continue;
        }
        raster::Rect& b = it->second.Bounds;
        if (e.EventType != InputEvent::Type::Moved) {
            // On the window's own grid, so that the pointer's place on the screen is the window's
            // place and the place in it, wherever the window is.
            e.Screen = DownOnWindow(e.Screen, b);
            continue;
        }
        e.Screen = {Horizontal().Down(e.Screen.X, b.Width()),
                    Vertical().Down(e.Screen.Y, b.Height())};
        b = b.Offset(e.Screen.X - b.Left, e.Screen.Y - b.Top);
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
