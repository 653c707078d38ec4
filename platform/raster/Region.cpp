#include "platform/raster/Region.h"

#include <algorithm>

namespace raster {

namespace {

struct Span {
    int Left;
    int Right;
    friend bool operator==(const Span&, const Span&) = default;
};

// Rewrites any set of rectangles (they may overlap) into the one canonical form of their union:
// horizontal bands from top to bottom, each a sorted run of separated spans, and vertically
// touching bands with the same spans joined. Equal pixel sets therefore have equal rectangle
// lists, which makes the defaulted comparison a comparison of sets.
std::vector<Rect> Canonical(const std::vector<Rect>& rects) {
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const Rect& r : rects) {
        if (r.IsEmpty())
            continue;
        edges.push_back(r.Top);
        edges.push_back(r.Bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Rect> out;
    std::vector<Span> previous;
    std::size_t previousFirst = 0; // index in `out` of the previous band's first rectangle
    int previousBottom = 0;
    std::vector<Span> spans;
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
            previous = spans;
        }
        previousBottom = bottom;
    }
    return out;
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
    if (!r.IsEmpty())
        FRects.push_back(r);
}

Rect Region::Bounds() const {
    Rect b;
    for (const Rect& r : FRects)
        b = b.Union(r);
    return b;
}

bool Region::Contains(Point p) const {
    return std::any_of(FRects.begin(), FRects.end(), [p](const Rect& r) { return r.Contains(p); });
}

void Region::Add(const Rect& r) {
    if (r.IsEmpty())
        return;
    FRects.push_back(r);
    FRects = Canonical(FRects);
}

void Region::Add(const Region& r) {
    if (r.IsEmpty())
        return;
    std::vector<Rect> all = FRects; // `r` may be this region itself
    all.insert(all.end(), r.FRects.begin(), r.FRects.end());
    FRects = Canonical(all);
}

void Region::Subtract(const Rect& r) {
    if (r.IsEmpty() || FRects.empty())
        return;
    std::vector<Rect> out;
    out.reserve(FRects.size() + 4);
    for (const Rect& mine : FRects)
        AppendDifference(mine, r, out);
    FRects = Canonical(out);
}

void Region::Intersect(const Rect& r) {
    std::vector<Rect> out;
    for (const Rect& mine : FRects) {
        const Rect common = mine.Intersect(r);
        if (!common.IsEmpty())
            out.push_back(common);
    }
    FRects = Canonical(out);
}

void Region::Intersect(const Region& r) {
    std::vector<Rect> out;
    for (const Rect& mine : FRects)
        for (const Rect& theirs : r.FRects) {
            const Rect common = mine.Intersect(theirs);
            if (!common.IsEmpty())
                out.push_back(common);
        }
    FRects = Canonical(out);
}

void Region::Offset(int dx, int dy) {
    for (Rect& r : FRects)
        r = r.Offset(dx, dy);
}

} // namespace raster
