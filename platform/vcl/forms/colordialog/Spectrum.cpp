/*
 * Shows hues across and saturations from top to bottom as one picture, with a cross at the current
 * pair. Mouse picks and arrow keys both end in Choose, which stores the pair through SetValue,
 * repaints and then calls OnChange; SetValue alone does not report. The picture does not depend on
 * the current pair, so it is built once, when first painted, and kept until the destructor deletes
 * it.
 */
#include "platform/vcl/forms/colordialog/Spectrum.h"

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

TSpectrum::TSpectrum(TComponent* owner) : TPickerPane(owner) {
    SetBounds(0, 0, SpectrumWidth, SpectrumHeight);
}

TSpectrum::~TSpectrum() {
    if (FPicture)
        DeleteObject(FPicture);
}

void TSpectrum::SetValue(int hue, int saturation) {
    FHue = hue;
    FSaturation = saturation;
    Invalidate();
}

// Stops at HueMax - 1 because hues run in a circle, as the wrapping in KeyDown shows.
int TSpectrum::HueAt(int x) {
    return std::clamp(x * HueMax / SpectrumWidth, 0, HueMax - 1);
}

TPoint TSpectrum::PointOf(int hue, int saturation) {
    return Point(hue * SpectrumWidth / HueMax, RowOf(saturation));
}

HBITMAP TSpectrum::Picture() {
    if (FPicture)
        return FPicture;
    std::vector<std::uint32_t> bits(std::size_t(SpectrumWidth * SpectrumHeight));
    for (int y = 0; y < SpectrumHeight; ++y)
        for (int x = 0; x < SpectrumWidth; ++x) {
            TColor c = HslToRgb(THsl{HueAt(x), LevelAt(y), LevelMax / 2});
            // The bitmap's pixels hold red in bits 16 to 23 and blue in the lowest byte, while a
            // COLORREF has red lowest: 0x000000FF becomes 0x00FF0000.
            bits[std::size_t(y * SpectrumWidth + x)] = std::uint32_t(GetRValue(COLORREF(c))) << 16 |
                                                       std::uint32_t(GetGValue(COLORREF(c))) << 8 |
                                                       std::uint32_t(GetBValue(COLORREF(c)));
        }
    FPicture = CreateBitmap(SpectrumWidth, SpectrumHeight, 1, 32, bits.data());
    return FPicture;
}

void TSpectrum::Paint() {
    HDC dc = Canvas()->Handle();
    if (!dc)
        return;
    HBITMAP picture = Picture();
    if (HDC memory = CreateCompatibleDC(dc)) {
        HGDIOBJ old = SelectObject(memory, picture);
        BitBlt(dc, 0, 0, SpectrumWidth, SpectrumHeight, memory, 0, 0, SRCCOPY);
        // Takes the picture out of the context before that is deleted, so that it is free for the
        // next paint and for DeleteObject.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    TPoint p = PointOf(FHue, FSaturation);
    // Each arm is four pixels long and starts three pixels from the point, leaving the chosen
    // colour visible in the middle.
    Fill(dc, Rect(p.x - 6, p.y, p.x - 2, p.y + 1), clBlack);
    Fill(dc, Rect(p.x + 3, p.y, p.x + 7, p.y + 1), clBlack);
    Fill(dc, Rect(p.x, p.y - 6, p.x + 1, p.y - 2), clBlack);
    Fill(dc, Rect(p.x, p.y + 3, p.x + 1, p.y + 7), clBlack);
    DrawFocus(dc);
}

void TSpectrum::PickAt(int x, int y) {
    Choose(HueAt(x), LevelAt(y));
}

void TSpectrum::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    int hue = FHue;
    int saturation = FSaturation;
    switch (key) {
    case VK_LEFT:
        // Adding HueMax - 1 steps back without a negative remainder: hue 0 goes to HueMax - 1.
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

void TSpectrum::Choose(int hue, int saturation) {
    SetValue(hue, saturation);
    if (OnChange)
        OnChange(hue, saturation);
}

} // namespace colordialog
