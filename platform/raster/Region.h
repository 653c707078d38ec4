#pragma once
// A set of pixels as disjoint rectangles: the clip and update regions of windows.
#include "platform/raster/Geometry.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace raster {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);
    Region(const Region&) = default;
    Region& operator=(const Region&) = default;
    // A region moved from is empty (and may be used again).
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;
    ~Region() = default;

    bool IsEmpty() const { return FCount == 0; }
    std::span<const Rect> Rects() const;
    Rect Bounds() const;
    bool Contains(Point p) const;

    void Clear() { FCount = 0; }
    void Add(const Rect& r);      // union
    void Add(const Region& r);    // union
    void Subtract(const Rect& r); // difference
    void Intersect(const Rect& r);
    void Intersect(const Region& r);
    void Offset(int dx, int dy);

    // The rectangles are kept in one canonical form, so equal pixel sets compare equal.
    friend bool operator==(const Region& a, const Region& b);

private:
    // Clip and update regions are mostly one rectangle or a few, and a window with its controls
    // cut out is a dozen or so; those live inside the object, so copying them costs no
    // allocation. More go to FSpill.
    static constexpr std::size_t InlineRects = 16;

    Rect* Data() { return FCount <= InlineRects ? FInline.data() : FSpill.data(); }
    // Replaces the rectangles with `rects` (already canonical; must not alias this region).
    void Assign(std::span<const Rect> rects);
    // Replaces the rectangles with the canonical form of the union of `rects`.
    void AssignCanonical(const std::vector<Rect>& rects);

    // disjoint, none empty; bands top to bottom, left to right in each
    std::array<Rect, InlineRects> FInline;
    std::vector<Rect> FSpill; // holds the rectangles when there are more than InlineRects
    std::size_t FCount = 0;
};

} // namespace raster
