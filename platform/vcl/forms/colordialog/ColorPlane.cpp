#include "platform/vcl/forms/colordialog/ColorPlane.h"

#include "platform/vcl/forms/colordialog/Hsl.h"
#include "platform/vcl/forms/colordialog/Layout.h"
#include "platform/vcl/forms/colordialog/Painting.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace colordialog {

namespace {

constexpr int HueMax = THsl::HueMax;
constexpr int LevelMax = THsl::LevelMax;

} // namespace

TColorPlane::TColorPlane(TComponent* owner) : TPickerPane(owner) {
    SetBounds(0, 0, PlaneWidth, PlaneHeight);
}

TColorPlane::~TColorPlane() {
    if (FPicture)
        DeleteObject(FPicture);
}

void TColorPlane::SetValue(int hue, int saturation) {
    FHue = hue;
    FSaturation = saturation;
    Invalidate();
}

int TColorPlane::HueAt(int x) {
    return std::clamp(x * HueMax / PlaneWidth, 0, HueMax - 1);
}

TPoint TColorPlane::PointOf(int hue, int saturation) {
    return Point(hue * PlaneWidth / HueMax, RowOf(saturation));
}

HBITMAP TColorPlane::Picture() {
    if (FPicture)
        return FPicture;
    std::vector<std::uint32_t> bits(std::size_t(PlaneWidth * PlaneHeight));
    for (int y = 0; y < PlaneHeight; ++y)
        for (int x = 0; x < PlaneWidth; ++x) {
            TColor c = HslToRgb(THsl{HueAt(x), LevelAt(y), LevelMax / 2});
            bits[std::size_t(y * PlaneWidth + x)] = std::uint32_t(GetRValue(COLORREF(c))) << 16 |
                                                    std::uint32_t(GetGValue(COLORREF(c))) << 8 |
                                                    std::uint32_t(GetBValue(COLORREF(c)));
        }
    FPicture = CreateBitmap(PlaneWidth, PlaneHeight, 1, 32, bits.data());
    return FPicture;
}

void TColorPlane::Paint() {
    HDC dc = Canvas()->Handle();
    if (!dc)
        return;
    HBITMAP picture = Picture();
    if (HDC memory = CreateCompatibleDC(dc)) {
        HGDIOBJ old = SelectObject(memory, picture);
        BitBlt(dc, 0, 0, PlaneWidth, PlaneHeight, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    TPoint p = PointOf(FHue, FSaturation);
    Fill(dc, Rect(p.x - 6, p.y, p.x - 2, p.y + 1), clBlack);
    Fill(dc, Rect(p.x + 3, p.y, p.x + 7, p.y + 1), clBlack);
    Fill(dc, Rect(p.x, p.y - 6, p.x + 1, p.y - 2), clBlack);
    Fill(dc, Rect(p.x, p.y + 3, p.x + 1, p.y + 7), clBlack);
    DrawFocus(dc);
}

void TColorPlane::PickAt(int x, int y) {
    Choose(HueAt(x), LevelAt(y));
}

void TColorPlane::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    int hue = FHue;
    int saturation = FSaturation;
    switch (key) {
    case VK_LEFT:
        hue = (hue + HueMax - 1) % HueMax;
        break;
    case VK_RIGHT:
        hue = (hue + 1) % HueMax;
        break;
    case VK_UP:
        saturation = std::min(saturation + 1, LevelMax);
        break;
    case VK_DOWN:
        saturation = std::max(saturation - 1, 0);
        break;
    default:
        return;
    }
    key = 0;
    Choose(hue, saturation);
}

void TColorPlane::Choose(int hue, int saturation) {
    SetValue(hue, saturation);
    if (OnChange)
        OnChange(hue, saturation);
}

} // namespace colordialog
