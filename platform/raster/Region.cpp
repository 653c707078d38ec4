#include "platform/raster/Region.h"

#include <algorithm>

namespace raster {

namespace {

struct Span {
    int Left;
    int Right;
    friend bool operator==(const Span&, const Span&) = default;
};

// Working storage of the set operations. Regions change many times for every frame drawn, so the
// buffers are kept per thread and reused: once they have grown, an operation allocates nothing.
struct Scratch {
    std::vector<Rect> Input;
    std::vector<Rect> Output;
    std::vector<int> Edges;
    std::vector<Span> Previous;
    std::vector<Span> Spans;
};

Scratch& ScratchBuffers() {
    thread_local Scratch scratch;
    return scratch;
}

// Rewrites any set of rectangles (they may overlap) into the one canonical form of their union:
// horizontal bands from top to bottom, each a sorted run of separated spans, and vertically
// touching bands with the same spans joined. Equal pixel sets therefore have equal rectangle
// lists, which makes the comparison of rectangle lists a comparison of sets.
void Canonical(const std::vector<Rect>& rects, Scratch& scratch, std::vector<Rect>& out) {
    std::vector<int>& edges = scratch.Edges;
    edges.clear();
    for (const Rect& r : rects) {
        if (r.IsEmpty())
            continue;
        edges.push_back(r.Top);
        edges.push_back(r.Bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    out.clear();
    std::vector<Span>& previous = scratch.Previous;
    previous.clear();
    std::size_t previousFirst = 0; // index in `out` of the previous band's first rectangle
    int previousBottom = 0;
    std::vector<Span>& spans = scratch.Spans;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i];
        const int bottom = edges[i + 1];
        spans.clear();
        for (const Rect& r : rects)
            if (!r.IsEmpty() && r.Top <= top && r.Bottom >= bottom)
                spans.push_back({r.Left, r.Right});
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.Left < b.Left; });
        std::size_t kept = 0;
        for (const Span& s : spans) {
            if (kept > 0 && s.Left <= spans[kept - 1].Right)
                spans[kept - 1].Right = std::max(spans[kept - 1].Right, s.Right);
            else
                spans[kept++] = s;
        }
        spans.resize(kept);
        if (spans.empty()) {
            previous.clear();
            continue;
        }
        if (!previous.empty() && previousBottom == top && spans == previous) {
            for (std::size_t k = previousFirst; k < out.size(); ++k)
                out[k].Bottom = bottom;
        } else {
            previousFirst = out.size();
            for (const Span& s : spans)
                out.push_back({s.Left, top, s.Right, bottom});
            previous.assign(spans.begin(), spans.end());
        }
        previousBottom = bottom;
    }
}

// Appends the parts of `r` that lie outside `cut` (at most four).
void AppendDifference(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    const Rect common = r.Intersect(cut);
    if (common.IsEmpty()) {
        out.push_back(r);
        return;
    }
    if (r.Top < common.Top)
        out.push_back({r.Left, r.Top, r.Right, common.Top});
    if (common.Bottom < r.Bottom)
        out.push_back({r.Left, common.Bottom, r.Right, r.Bottom});
    if (r.Left < common.Left)
        out.push_back({r.Left, common.Top, common.Left, common.Bottom});
    if (common.Right < r.Right)
        out.push_back({common.Right, common.Top, r.Right, common.Bottom});
}

} // namespace

Region::Region(const Rect& r) {
    if (!r.IsEmpty()) {
        FInline[0] = r;
        FCount = 1;
    }
}

Region::Region(Region&& other) noexcept
    : FInline(other.FInline), FSpill(std::move(other.FSpill)), FCount(other.FCount) {
    other.FSpill.clear();
    other.FCount = 0;
}

Region& Region::operator=(Region&& other) noexcept {
    if (this != &other) {
        FInline = other.FInline;
        FSpill.swap(other.FSpill); // the other keeps this one's storage, emptied below
        FCount = other.FCount;
        other.FSpill.clear();
        other.FCount = 0;
    }
    return *this;
}

std::span<const Rect> Region::Rects() const {
    return {FCount <= InlineRects ? FInline.data() : FSpill.data(), FCount};
}

bool operator==(const Region& a, const Region& b) {
    const std::span<const Rect> x = a.Rects();
    const std::span<const Rect> y = b.Rects();
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

void Region::Assign(std::span<const Rect> rects) {
    if (rects.size() <= InlineRects)
        std::copy(rects.begin(), rects.end(), FInline.begin());
    else
        FSpill.assign(rects.begin(), rects.end()); // keeps its capacity for the next time
    FCount = rects.size();
}

void Region::AssignCanonical(const std::vector<Rect>& rects) {
    Scratch& scratch = ScratchBuffers();
    Canonical(rects, scratch, scratch.Output);
    Assign(scratch.Output);
}

Rect Region::Bounds() const {
    Rect b;
    for (const Rect& r : Rects())
        b = b.Union(r);
    return b;
}

bool Region::Contains(Point p) const {
    const std::span<const Rect> rects = Rects();
    return std::any_of(rects.begin(), rects.end(), [p](const Rect& r) { return r.Contains(p); });
}

void Region::Add(const Rect& r) {
    if (r.IsEmpty())
        return;
    if (FCount == 0) {
        *this = Region(r);
        return;
    }
    std::vector<Rect>& all = ScratchBuffers().Input;
    all.assign(Rects().begin(), Rects().end());
    all.push_back(r);
    AssignCanonical(all);
}

void Region::Add(const Region& r) {
    if (r.IsEmpty())
        return;
    std::vector<Rect>& all = ScratchBuffers().Input; // copied first: `r` may be this region
    all.assign(Rects().begin(), Rects().end());
    all.insert(all.end(), r.Rects().begin(), r.Rects().end());
    AssignCanonical(all);
}

void Region::Subtract(const Rect& r) {
    if (r.IsEmpty() || FCount == 0 || r.Intersect(Bounds()).IsEmpty())
        return;
    std::vector<Rect>& out = ScratchBuffers().Input;
    out.clear();
    for (const Rect& mine : Rects())
        AppendDifference(mine, r, out);
    AssignCanonical(out);
}

void Region::Intersect(const Rect& r) {
    if (FCount == 0)
        return;
    if (FCount == 1) {
        // One rectangle stays one rectangle (or none): no bands to rejoin.
        FInline[0] = FInline[0].Intersect(r);
        FCount = FInline[0].IsEmpty() ? 0 : 1;
        return;
    }
    // Within `r` already (a painter clipped to its surface, say): nothing changes.
    if (r.Contains(Bounds()))
        return;
    std::vector<Rect>& out = ScratchBuffers().Input;
    out.clear();
    for (const Rect& mine : Rects()) {
        const Rect common = mine.Intersect(r);
        if (!common.IsEmpty())
            out.push_back(common);
    }
    AssignCanonical(out);
}

void Region::Intersect(const Region& r) {
    if (r.FCount == 1) {
        Intersect(r.FInline[0]);
        return;
    }
    std::vector<Rect>& out = ScratchBuffers().Input;
    out.clear();
    for (const Rect& mine : Rects())
        for (const Rect& theirs : r.Rects()) {
            const Rect common = mine.Intersect(theirs);
            if (!common.IsEmpty())
                out.push_back(common);
        }
    AssignCanonical(out);
}

void Region::Offset(int dx, int dy) {
    Rect* rects = Data();
    for (std::size_t i = 0; i < FCount; ++i)
        rects[i] = rects[i].Offset(dx, dy);
}

} // namespace raster
