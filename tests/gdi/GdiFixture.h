/*
 * Starts a window system before each test and shuts it down afterwards, and gives tests a bitmap
 * to draw on and ways to compare what was drawn. The fixture hands the screen and machine over to
 * the system and keeps plain pointers to them, so a test can drive both while the system runs. A
 * canvas local to a test body is gone before TearDown ends the system.
 */
#pragma once
// A running window system on a headless screen with the fixed test font, and small helpers for
// looking at pixels.
#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/raster/Font.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <memory>

class GdiFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { win::Shutdown(); }

    // A test may call this again for another palette, depth or face: the running system is shut
    // down first, and Screen and Machine then point to the new objects.
    void Start(int paletteSize = 0, int bitsPerPixel = 24, raster::FixedFaceSpec face = {}) {
        if (win::IsRunning())
            win::Shutdown();
        auto backend =
            std::make_unique<display::HeadlessBackend>(640, 480, paletteSize, bitsPerPixel);
        auto machine = std::make_unique<host::FakeMachine>();
        // Taken before the moves below, which leave both unique_ptrs empty.
        Screen = backend.get();
        Machine = machine.get();
        Face = face;
        win::SystemConfig config;
        config.Backend = std::move(backend);
        config.Machine = std::move(machine);
        config.Fonts = raster::CreateFixedEngine(face);
        win::Startup(std::move(config));
    }

    display::HeadlessBackend* Screen = nullptr;
    host::FakeMachine* Machine = nullptr;
    raster::FixedFaceSpec Face;
};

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
        // The brush was passed to FillRect and never selected into Dc, so it can go at once.
        DeleteObject(b);
    }
    ~MemoryCanvas() {
        // A bitmap still selected into a context cannot be deleted, so the old one goes back
        // first.
        SelectObject(Dc, Old);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    // A copy would delete the same handles twice.
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    COLORREF At(int x, int y) const { return GetPixel(Dc, x, y); }

    HDC Dc = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
};

// Bounds (logical coordinates) of the pixels of colour c within (0, 0, width, height).
inline RECT InkBounds(HDC dc, int width, int height, COLORREF c) {
    // Starts inside out, so the first match sets all four sides. Right and bottom are exclusive:
    // matches at (3, 5) and (6, 5) give (3, 5, 7, 6).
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
    // Without a match the inside-out start must not escape; the result is all zeros.
    return any ? r : RECT{};
}

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
