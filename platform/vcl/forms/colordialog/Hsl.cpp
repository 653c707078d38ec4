#include "platform/vcl/forms/colordialog/Hsl.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int HueMax = THsl::HueMax;
constexpr int LevelMax = THsl::LevelMax;

} // namespace

THsl RgbToHsl(TColor rgb) {
    COLORREF c = COLORREF(ColorToRGB(rgb));
    double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    double max = std::max({r, g, b}), min = std::min({r, g, b});
    double l = (max + min) / 2;
    THsl out;
    out.Lightness = int(std::lround(l * LevelMax));
    if (max == min)
        return out; // a grey: no hue, no saturation
    double d = max - min;
    double s = l <= 0.5 ? d / (max + min) : d / (2 - max - min);
    double h = max == r   ? std::fmod((g - b) / d + 6, 6)
               : max == g ? (b - r) / d + 2
                          : (r - g) / d + 4;
    out.Saturation = int(std::lround(s * LevelMax));
    out.Hue = int(std::lround(h * HueMax / 6)) % HueMax;
    return out;
}

TColor HslToRgb(const THsl& hsl) {
    double l = std::clamp(hsl.Lightness, 0, LevelMax) / double(LevelMax);
    double s = std::clamp(hsl.Saturation, 0, LevelMax) / double(LevelMax);
    double h = (((hsl.Hue % HueMax) + HueMax) % HueMax) * 6.0 / HueMax;
    double chroma = (1 - std::fabs(2 * l - 1)) * s;
    double x = chroma * (1 - std::fabs(std::fmod(h, 2) - 1));
    double m = l - chroma / 2;
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    auto level = [m](double v) { return int(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
    return TColor(RGB(level(r), level(g), level(b)));
}
