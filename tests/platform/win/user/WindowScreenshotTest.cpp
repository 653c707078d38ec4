// The whole road from window procedure to screen: a captioned window with text and a filled
// child, moved, and looked at on the virtual screen.
#include "UserFixture.h"

#include <filesystem>

namespace {

// These pixels are written as 0xRRGGBB, whereas the RGB macro puts red in the lowest byte. Red
// here and RGB(255, 0, 0) below are the same colour in two layouts, so the values cannot be
// exchanged.
constexpr raster::Pixel Black = 0x000000;
constexpr raster::Pixel White = 0xFFFFFF;
constexpr raster::Pixel Grey = 0xC0C0C0;
constexpr raster::Pixel Navy = 0x000080;
constexpr raster::Pixel Red = 0xFF0000;

class ScreenshotTest : public UserFixture {};

TEST_F(ScreenshotTest, CaptionedWindowWithTextAndChildShowsWhereItWasMoved) {
    // The window starts hidden, so both painting hooks are in place before ShowWindow and the
    // first paint already runs through them.
    HWND main = TopLevel(40, 30, 240, 160, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "Vantrel", false);
    Behaviours()[main] = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOut(dc, 8, 8, "Hallo", 5);
        EndPaint(h, &ps);
        return 0;
    };
    HWND child = Child(main, 20, 60, 100, 40);
    Behaviours()[child] = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, red);
        // The brush was passed straight to FillRect and not selected into the device context, so
        // it can be deleted before EndPaint.
        DeleteObject(red);
        EndPaint(h, &ps);
        return 0;
    };
    ShowWindow(main, SW_SHOW);
    Pump();
    // The move happens after a first complete paint. The point (60, 60) lay inside the old
    // rectangle at (40, 30) and must show the desktop again.
    MoveWindow(main, 300, 200, 240, 160, TRUE);
    Pump();

    // The file is only checked for being written and not empty. The picture itself is examined
    // through ScreenPixel below.
    auto path = std::filesystem::temp_directory_path() / "vantrel-user-screenshot.png";
    ASSERT_TRUE(Screen->Screenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);

    const int left = 300, top = 200;
    // The frame is 4 pixels wide and the caption takes 20 rows, the last being its black line, so
    // the client area starts at (304, 224).
    const int clientLeft = left + 4, clientTop = top + 4 + 20;
    // The child starts at (20, 60) and measures 100 by 40, so its last pixel is (119, 99) in
    // client coordinates. Row 100 is already background, which catches a fill that is one row too
    // tall.
    struct Probe {
        const char* What;
        int X, Y;
        raster::Pixel Expected;
    } probes[] = {
        {"outer frame line", left, top + 80, Black},
        {"outer frame line, bottom right", left + 239, top + 159, Black},
        {"dialog frame face", left + 3, top + 80, Grey},
        {"active caption, right end", left + 230, top + 8, Navy},
        {"caption bottom line", left + 100, top + 4 + 19, Black},
        {"system-menu box", left + 5, top + 5, Grey},
        {"client background", clientLeft + 150, clientTop + 100, White},
        {"child fill", clientLeft + 20 + 50, clientTop + 60 + 20, Red},
        {"child fill, last pixel", clientLeft + 119, clientTop + 99, Red},
        {"below the child", clientLeft + 70, clientTop + 100, White},
        {"where the window was", 60, 60, display::HeadlessBackend::DesktopColour},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(ScreenPixel(p.X, p.Y), p.Expected) << p.What;

    // The text left ink inside the client area, and nowhere above it.
    int ink = 0;
    // The scan stops at client row 40, above the child at row 60. Counting dark pixels avoids
    // depending on exact glyph shapes.
    for (int y = clientTop; y < clientTop + 40; ++y)
        for (int x = clientLeft; x < clientLeft + 80; ++x)
            ink += ScreenPixel(x, y) == Black;
    EXPECT_GT(ink, 10);
    // The title is drawn in white on the navy caption.
    int titleInk = 0;
    // The columns begin to the right of the system-menu box and end at the right frame, and the
    // rows stop before the caption's bottom line, so white found here belongs to the title.
    for (int y = top + 4; y < top + 4 + 19; ++y)
        for (int x = left + 24; x < left + 236; ++x)
            titleInk += ScreenPixel(x, y) == White;
    EXPECT_GT(titleInk, 5);
}

} // namespace
