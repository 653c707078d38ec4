#include "platform/raster/Painter.h"

#include "platform/raster/PixelFill.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace raster {

namespace {

// Copies `from` of `src` (already inside src) so that its top-left lands on `to`, limited to
// `window` (already inside dst). Rows go in the order that keeps an overlapping copy on one
// surface correct.
void CopyRect(Surface& dst, Point to, const Surface& src, const Rect& from, const Rect& window) {
    const Rect target = Rect::FromSize(to.X, to.Y, from.Width(), from.Height()).Intersect(window);
    if (target.IsEmpty())
        return;
    const int sx = from.Left + (target.Left - to.X);
    const int sy = from.Top + (target.Top - to.Y);
    const std::size_t bytes = static_cast<std::size_t>(target.Width()) * sizeof(Pixel);
    const bool upward = &dst == &src && target.Top > sy;
    for (int k = 0; k < target.Height(); ++k) {
        const int row = upward ? target.Height() - 1 - k : k;
        std::memmove(dst.Row(target.Top + row) + target.Left, src.Row(sy + row) + sx, bytes);
    }
}

} // namespace

Painter::Painter(Surface& target) : FTarget(target), FClip(target.Bounds()) {}

Painter::Painter(Surface& target, Region clip) : FTarget(target), FClip(std::move(clip)) {
    FClip.Intersect(target.Bounds());
}

void Painter::FillRect(const Rect& r, Pixel p) {
    if (r.IsEmpty())
        return;
    for (const Rect& c : FClip.Rects()) {
        const Rect part = r.Intersect(c);
        if (part.IsEmpty())
            continue;
        // Wide rows are copies of the first; a narrow one (a bevel's edge) is a few stores, less
        // than starting a copy.
        const std::size_t width = std::size_t(part.Width());
        Pixel* first = FTarget.Row(part.Top) + part.Left;
        FillPixels(first, width, p);
        for (int y = part.Top + 1; y < part.Bottom; ++y) {
            Pixel* row = FTarget.Row(y) + part.Left;
            if (width <= SeedPixels)
                std::fill_n(row, width, p);
            else
                std::memcpy(row, first, width * sizeof(Pixel));
        }
    }
}

void Painter::FrameRect(const Rect& r, Pixel p) {
    if (r.IsEmpty())
        return;
    FillRect({r.Left, r.Top, r.Right, r.Top + 1}, p);
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, p);
    FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, p);
    FillRect({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, p);
}

void Painter::DrawLine(Point a, Point b, Pixel p) {
    if (a.X == b.X || a.Y == b.Y) {
        FillRect({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1,
                  std::max(a.Y, b.Y) + 1},
                 p);
        return;
    }
    const Rect bounds = FClip.Bounds();
    if (bounds.IsEmpty())
        return;
    // 64-bit throughout: end points far outside the surface must neither overflow nor cost a
    // walk along the invisible part of the line.
    const std::int64_t dx = std::llabs(std::int64_t(b.X) - a.X);
    const std::int64_t dy = std::llabs(std::int64_t(b.Y) - a.Y);
    const int sx = b.X > a.X ? 1 : -1;
    const int sy = b.Y > a.Y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int64_t major = xMajor ? dx : dy;
    const std::int64_t minor = xMajor ? dy : dx;
    const std::int64_t start = xMajor ? a.X : a.Y;
    const int step = xMajor ? sx : sy;
    const std::int64_t lo = xMajor ? bounds.Left : bounds.Top;
    const std::int64_t hi = (xMajor ? bounds.Right : bounds.Bottom) - 1;
    // Steps i in [0, major] whose major coordinate start + step * i lies in [lo, hi].
    std::int64_t first = step > 0 ? lo - start : start - hi;
    std::int64_t last = step > 0 ? hi - start : start - lo;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, major);
    for (std::int64_t i = first; i <= last; ++i) {
        // The minor offset rounded to the nearest pixel, as the incremental algorithm gives it.
        // 128-bit: with end points at the ends of the int range the product needs 66 bits.
        const auto off = static_cast<std::int64_t>((__int128(2) * i * minor + major) / (2 * major));
        const std::int64_t mj = start + step * i;
        const std::int64_t mn = (xMajor ? a.Y : a.X) + (xMajor ? sy : sx) * off;
        const int x = static_cast<int>(xMajor ? mj : mn);
        const int y = static_cast<int>(xMajor ? mn : mj);
        if (xMajor ? (mn < bounds.Top || mn >= bounds.Bottom)
                   : (mn < bounds.Left || mn >= bounds.Right))
            continue;
        if (FClip.Contains({x, y}))
            FTarget.Row(y)[x] = p;
    }
}

void Painter::Blit(Point to, const Surface& src, const Rect& from) {
    const Rect inside = from.Intersect(src.Bounds());
    if (inside.IsEmpty())
        return;
    const Point shifted{to.X + (inside.Left - from.Left), to.Y + (inside.Top - from.Top)};
    const Surface* source = &src;
    Rect sourceRect = inside;
    Surface copy;
    if (&src == &FTarget && FClip.Rects().size() > 1) {
        // One clip piece could overwrite pixels that a later piece still has to read.
        copy.Resize(inside.Width(), inside.Height());
        CopyRect(copy, {0, 0}, src, inside, copy.Bounds());
        source = &copy;
        sourceRect = copy.Bounds();
    }
    for (const Rect& c : FClip.Rects())
        CopyRect(FTarget, shifted, *source, sourceRect, c);
}

void Painter::StretchBlit(const Rect& to, const Surface& src, const Rect& from) {
    if (to.IsEmpty() || from.IsEmpty() || src.IsEmpty())
        return;
    const Surface* source = &src;
    Surface copy;
    if (&src == &FTarget) {
        copy = src;
        source = &copy;
    }
    const std::int64_t tw = to.Width();
    const std::int64_t th = to.Height();
    const std::int64_t fw = from.Width();
    const std::int64_t fh = from.Height();
    for (const Rect& c : FClip.Rects()) {
        const Rect part = to.Intersect(c);
        for (int y = part.Top; y < part.Bottom; ++y) {
            // Sample at the centre of each target pixel.
            const std::int64_t syl = from.Top + ((2 * (y - to.Top) + 1) * fh) / (2 * th);
            if (syl < 0 || syl >= source->Height())
                continue;
            const Pixel* srcRow = source->Row(static_cast<int>(syl));
            Pixel* dstRow = FTarget.Row(y);
            for (int x = part.Left; x < part.Right; ++x) {
                const std::int64_t sxl = from.Left + ((2 * (x - to.Left) + 1) * fw) / (2 * tw);
                if (sxl < 0 || sxl >= source->Width())
                    continue;
                dstRow[x] = srcRow[sxl];
            }
        }
    }
}

int Painter::DrawGlyphs(Font& font, int x, int baseline, std::u32string_view text, Pixel p) {
    int pen = x;
    for (char32_t ch : text) {
        const Glyph& g = font.GlyphFor(ch);
        const Rect box = Rect::FromSize(pen + g.BearingX, baseline - g.BearingY, g.Width, g.Height);
        for (const Rect& c : FClip.Rects()) {
            const Rect part = box.Intersect(c);
            for (int y = part.Top; y < part.Bottom; ++y) {
                const std::uint8_t* bits =
                    g.Bits.data() + static_cast<std::size_t>(y - box.Top) * g.Width;
                Pixel* row = FTarget.Row(y);
                for (int px = part.Left; px < part.Right; ++px)
                    if (bits[px - box.Left])
                        row[px] = p;
            }
        }
        pen += g.Advance;
    }
    return pen - x;
}

} // namespace raster
