#pragma once
// A running window system on a headless screen with the fixed test font, and small helpers for
// looking at pixels.
#include "tests/support/HeadlessFixture.h"

#include "platform/win/gdi/DeviceContext.h"

#include <algorithm>

using GdiFixture = testsupport::HeadlessFixture;

// A memory context with its own bitmap of the given size, filled with `fill`.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
        Dc = CreateCompatibleDC(nullptr);
        Bitmap = CreateCompatibleBitmap(Dc, width, height);
        Old = SelectObject(Dc, Bitmap);
        HBRUSH b = CreateSolidBrush(fill);
        RECT all{0, 0, width, height};
        FillRect(Dc, &all, b);
        DeleteObject(b);
    }
    ~MemoryCanvas() {
        SelectObject(Dc, Old);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(Dc, x, y); }

    HDC Dc = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
};

// Bounds (logical coordinates) of the pixels of colour c within (0, 0, width, height).
inline RECT InkBounds(HDC dc, int width, int height, COLORREF c) {
    RECT r{width, height, 0, 0};
    bool any = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(dc, x, y) == c) {
                any = true;
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return any ? r : RECT{};
}
