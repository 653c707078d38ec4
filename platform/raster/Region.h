#pragma once
// A set of pixels as disjoint rectangles: the clip and update regions of windows.
#include "platform/raster/Geometry.h"

#include <vector>

namespace raster {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool IsEmpty() const { return FRects.empty(); }
    const std::vector<Rect>& Rects() const { return FRects; }
    Rect Bounds() const;
    bool Contains(Point p) const;

    void Clear() { FRects.clear(); }
    void Add(const Rect& r);      // union
    void Add(const Region& r);    // union
    void Subtract(const Rect& r); // difference
    void Intersect(const Rect& r);
    void Intersect(const Region& r);
    void Offset(int dx, int dy);

    // The rectangles are kept in one canonical form, so equal pixel sets compare equal.
    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Rect> FRects; // disjoint, none empty; bands top to bottom, left to right in each
};

} // namespace raster
