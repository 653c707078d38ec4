#pragma once
// Hue, saturation and lightness on the colour dialog's scales, and their conversions to and from
// an RGB colour value.
#include "platform/vcl/graphics/Colors.h"

// Hue runs 0 to 239 and wraps (red at 0, green at 80, blue at 160); saturation and lightness run
// 0 to 240 (grey to pure, black to white).
struct THsl {
    static constexpr int HueMax = 240;
    static constexpr int LevelMax = 240;

    int Hue = 0;
    int Saturation = 0;
    int Lightness = 0;
};

// A grey has hue and saturation 0. A system colour is taken as its RGB value.
THsl RgbToHsl(TColor rgb);
// Saturation and lightness are cut to their range and the hue wraps; the result is an RGB value.
TColor HslToRgb(const THsl& hsl);
