/*
 * Builds rectangles and points by value; a rectangle stores edges, not a size, so Bounds(10, 20,
 * 30, 40) ends at right 40, bottom 60.
 */
#pragma once
// The platform's geometry types are the Windows ones.
#include "platform/win/Windows.h"

using TRect = RECT;
using TPoint = POINT;

inline TRect Rect(int left, int top, int right, int bottom) {
    TRect r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}
inline TRect Bounds(int left, int top, int width, int height) {
    return Rect(left, top, left + width, top + height);
}
inline TPoint Point(int x, int y) {
    TPoint p;
    p.x = x;
    p.y = y;
    return p;
}
