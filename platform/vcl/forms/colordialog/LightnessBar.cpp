#include "platform/vcl/forms/colordialog/LightnessBar.h"

#include "platform/vcl/forms/colordialog/Layout.h"
#include "platform/vcl/forms/colordialog/Painting.h"

#include <algorithm>

namespace colordialog {

TLightnessBar::TLightnessBar(TComponent* owner) : TPickerPane(owner) {
    FColor = clBtnFace;
    FBrush->SetColor(FColor);
    SetBounds(0, 0, LightnessWidth, PlaneHeight);
}

void TLightnessBar::SetValue(const THsl& hsl) {
    FHsl = hsl;
    Invalidate();
}

void TLightnessBar::Paint() {
    HDC dc = Canvas()->Handle();
    if (!dc)
        return;
    Fill(dc, ClientRect(), clBtnFace);
    for (int y = 0; y < PlaneHeight; ++y)
        Fill(dc, Rect(0, y, LightnessBarWidth, y + 1),
             HslToRgb(THsl{FHsl.Hue, FHsl.Saturation, LevelAt(y)}));
    int row = RowOf(FHsl.Lightness);
    for (int i = 0; i < 5; ++i)
        Fill(dc,
             Rect(LightnessBarWidth + 2 + i, row - (4 - i), LightnessBarWidth + 3 + i,
                  row + (4 - i) + 1),
             clBlack);
    DrawFocus(dc);
}

void TLightnessBar::PickAt(int, int y) {
    Choose(LevelAt(y));
}

void TLightnessBar::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key == VK_UP)
        Choose(std::min(FHsl.Lightness + 1, THsl::LevelMax));
    else if (key == VK_DOWN)
        Choose(std::max(FHsl.Lightness - 1, 0));
    else
        return;
    key = 0;
}

void TLightnessBar::Choose(int lightness) {
    FHsl.Lightness = lightness;
    Invalidate();
    if (OnChange)
        OnChange(lightness);
}

} // namespace colordialog
