#pragma once
// Integer geometry shared by every layer. Rectangles are half-open: Right and Bottom are exclusive.
#include <algorithm>

namespace raster {

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static Rect FromSize(int x, int y, int width, int height) {
        return {x, y, x + width, y + height};
    }
    // The tests every clip and fill makes are forced inline: built for size, the compiler would
    // call them, and the calls were some 100 000 instructions before the first frame.
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    [[gnu::always_inline]] bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(Point p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    bool Contains(const Rect& r) const {
        return r.IsEmpty() ||
               (r.Left >= Left && r.Top >= Top && r.Right <= Right && r.Bottom <= Bottom);
    }
    Rect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // The common part; an empty rectangle when they do not overlap.
    [[gnu::always_inline]] Rect Intersect(const Rect& r) const {
        Rect out{std::max(Left, r.Left), std::max(Top, r.Top), std::min(Right, r.Right),
                 std::min(Bottom, r.Bottom)};
        return out.IsEmpty() ? Rect{} : out;
    }
    // The smallest rectangle holding both; an empty side is ignored.
    Rect Union(const Rect& r) const {
        if (IsEmpty())
            return r;
        if (r.IsEmpty())
            return *this;
        return {std::min(Left, r.Left), std::min(Top, r.Top), std::max(Right, r.Right),
                std::max(Bottom, r.Bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace raster
