// The application icon: kept in USER's state, so that it lasts exactly one run, and handed to
// the backend for each captioned top-level window. Menus, hints and other caption-less pop-ups
// get none: the window manager never shows them with an icon.
#include "platform/win/user/UserIcon.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserState.h"

#include <algorithm>

namespace win {

bool WantsApplicationIcon(const Window& w) {
    return w.IsTopLevel() && w.Surface != 0 && (w.Style & WS_CAPTION) == WS_CAPTION;
}

void GiveApplicationIcon(const Window& w) {
    UserState* u = UserIfRunning();
    if (u && !u->ApplicationIcon.empty() && WantsApplicationIcon(w))
        Backend().SetIcon(w.Surface, u->ApplicationIcon);
}

namespace {

display::IconPixels SizeOf(const std::vector<display::IconPixels>& sizes, int width, int height) {
    for (const display::IconPixels& s : sizes)
        if (s->Width() == width && s->Height() == height)
            return s;
    return nullptr;
}

} // namespace

void SetApplicationIcon(std::vector<raster::Surface> sizes) {
    UserState* u = UserIfRunning();
    if (!u)
        return;
    std::vector<display::IconPixels> shared;
    for (raster::Surface& s : sizes)
        if (!s.IsEmpty())
            shared.push_back(std::make_shared<const raster::Surface>(std::move(s)));
    u->ApplicationIcon.clear();
    for (const display::IconPixels& s : shared) {
        bool isDouble = s->Width() % 2 == 0 && s->Height() % 2 == 0 &&
                        SizeOf(shared, s->Width() / 2, s->Height() / 2);
        if (isDouble && s->Width() > LargestIconSize)
            continue;
        u->ApplicationIcon.push_back({s, SizeOf(shared, 2 * s->Width(), 2 * s->Height())});
    }
    for (HWND h : u->TopLevels)
        if (Window* w = LookUp(h); w && WantsApplicationIcon(*w))
            Backend().SetIcon(w->Surface, u->ApplicationIcon);
}

raster::Surface IconFromPicture(const raster::Surface& picture, int size) {
    if (size < 1 || picture.IsEmpty())
        return {};
    int side = std::min(picture.Width(), picture.Height());
    int left = (picture.Width() - side) / 2;
    int top = (picture.Height() - side) / 2;
    raster::Surface icon(size, size);
    for (int y = 0; y < size; ++y) {
        // The picture rows and columns [from, to) that this icon pixel covers; at least one, also
        // when the icon is larger than the picture.
        int y0 = top + y * side / size;
        int y1 = std::max(top + (y + 1) * side / size, y0 + 1);
        for (int x = 0; x < size; ++x) {
            int x0 = left + x * side / size;
            int x1 = std::max(left + (x + 1) * side / size, x0 + 1);
            long r = 0, g = 0, b = 0;
            for (int py = y0; py < y1; ++py) {
                const raster::Pixel* row = picture.Row(py);
                for (int px = x0; px < x1; ++px) {
                    r += (row[px] >> 16) & 0xFF;
                    g += (row[px] >> 8) & 0xFF;
                    b += row[px] & 0xFF;
                }
            }
            long n = long(y1 - y0) * (x1 - x0);
            icon.Row(y)[x] = raster::MakePixel(int(r / n), int(g / n), int(b / n));
        }
    }
    return icon;
}

} // namespace win

raster::Surface win::IconFromBitmap(HBITMAP bitmap, int size) {
    BITMAP info;
    if (!bitmap || GetObject(bitmap, sizeof info, &info) != int(sizeof info))
        return {};
    raster::Surface picture(info.bmWidth, info.bmHeight);
    if (picture.IsEmpty())
        return {};
    LONG bytes = LONG(picture.Pixels().size() * sizeof(raster::Pixel));
    if (GetBitmapBits(bitmap, bytes, picture.Row(0)) != bytes)
        return {};
    return IconFromPicture(picture, size);
}
