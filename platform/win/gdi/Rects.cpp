/*
 * Sets, moves, combines and tests rectangles held by the caller, keeping no state. Right and
 * bottom edges are exclusive, so a rectangle is empty when either does not exceed its opposite
 * edge. A null pointer gives FALSE, except that IsRectEmpty counts it as empty.
 */
#include "platform/win/Windows.h"

#include <algorithm>

namespace {

// Coordinates wrap like the platform's 32-bit arithmetic instead of overflowing.
LONG Add(LONG a, int b) {
    // Unsigned addition wraps by definition: 2147483647 + 1 becomes -2147483648.
    return LONG(std::uint32_t(a) + std::uint32_t(b));
}
LONG Sub(LONG a, int b) {
    return LONG(std::uint32_t(a) - std::uint32_t(b));
}

bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* r) {
    if (!r)
        return FALSE;
    *r = RECT{};
    return TRUE;
}

BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left = Add(r->left, dx);
    r->right = Add(r->right, dx);
    r->top = Add(r->top, dy);
    r->bottom = Add(r->bottom, dy);
    return TRUE;
}

// Negative amounts shrink and may cross the edges: (0, 0, 10, 10) by -6 becomes (6, 6, 4, 4),
// which counts as empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left = Sub(r->left, dx);
    r->right = Add(r->right, dx);
    r->top = Sub(r->top, dy);
    r->bottom = Add(r->bottom, dy);
    return TRUE;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    // Built apart from `dst`, which may be the same rectangle as `a` or `b`. Rectangles that only
    // touch share nothing, so `dst` is zeroed.
    RECT out{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
             std::min(a->bottom, b->bottom)};
    if (Empty(out)) {
        *dst = RECT{};
        return FALSE;
    }
    *dst = out;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    // An empty rectangle adds nothing to the union.
    if (Empty(*a) && Empty(*b)) {
        *dst = RECT{};
        return FALSE;
    }
    if (Empty(*a)) {
        *dst = *b;
        return TRUE;
    }
    if (Empty(*b)) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r) {
    return !r || Empty(*r);
}

BOOL PtInRect(const RECT* r, POINT p) {
    // (0, 0, 10, 10) contains (0, 0) but not (10, 10).
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

// Compares coordinates only, so two empty rectangles at different places are unequal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
