// The colour dialog's hue, saturation and lightness: known colours both ways, round trips, and
// values out of range.
#include "platform/vcl/forms/colordialog/Hsl.h"

#include "platform/vcl/forms/ColorDialog.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct HslCase {
    TColor Rgb;
    THsl Hsl;
};

const HslCase HslCases[] = {
    {clRed, {0, 240, 120}},    {clYellow, {40, 240, 120}}, {clLime, {80, 240, 120}},
    {clAqua, {120, 240, 120}}, {clBlue, {160, 240, 120}},  {clFuchsia, {200, 240, 120}},
    {clBlack, {0, 0, 0}},      {clWhite, {0, 0, 240}},     {clGray, {0, 0, 120}},
};

TEST(ColorConversionTest, PureColoursAndGreysConvertExactlyBothWays) {
    for (const HslCase& c : HslCases) {
        THsl hsl = RgbToHsl(c.Rgb);
        EXPECT_EQ(hsl.Hue, c.Hsl.Hue) << std::hex << c.Rgb;
        EXPECT_EQ(hsl.Saturation, c.Hsl.Saturation) << std::hex << c.Rgb;
        EXPECT_EQ(hsl.Lightness, c.Hsl.Lightness) << std::hex << c.Rgb;
        TColor back = HslToRgb(c.Hsl);
        // Grey's lightness 120 of 240 is 127.5 of 255: either neighbour will do.
        for (int shift : {0, 8, 16})
            EXPECT_LE(std::abs(((back >> shift) & 0xFF) - ((c.Rgb >> shift) & 0xFF)), 1)
                << std::hex << c.Rgb;
    }
}

TEST(ColorConversionTest, EveryBasicColourSurvivesARoundTripWithinRounding) {
    for (TColor c : TColorDialog::BasicColors()) {
        TColor back = HslToRgb(RgbToHsl(c));
        for (int shift : {0, 8, 16})
            EXPECT_LE(std::abs(((back >> shift) & 0xFF) - ((c >> shift) & 0xFF)), 3)
                << std::hex << c;
    }
}

TEST(ColorConversionTest, OutOfRangeValuesAreClampedAndHueWraps) {
    EXPECT_EQ(HslToRgb(THsl{240, 240, 120}), clRed);
    EXPECT_EQ(HslToRgb(THsl{-80, 240, 120}), HslToRgb(THsl{160, 240, 120}));
    EXPECT_EQ(HslToRgb(THsl{0, 500, 999}), clWhite);
    EXPECT_EQ(HslToRgb(THsl{0, -3, -3}), clBlack);
}

// Every channel of two colours within tolerance of each other.
bool Near(TColor a, TColor b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

struct MixedCase {
    const char* Name;
    TColor Rgb;
    THsl Hsl;
    TColor Back; // what Hsl gives back: the nearest RGB to the rounded hue, saturation, lightness
};

// Between the pure hues, one in each sixth of the circle, each channel different, so that a
// channel swapped or a sixth's formula slipped shows; the values are those of the textbook
// conversion scaled to 240 and rounded.
const MixedCase MixedCases[] = {
    {"Orange", TColor(RGB(220, 120, 40)), {18, 173, 122}, TColor(RGB(220, 121, 39))},
    {"YellowGreen", TColor(RGB(150, 200, 30)), {52, 177, 108}, TColor(RGB(149, 199, 30))},
    {"SeaGreen", TColor(RGB(40, 180, 120)), {103, 153, 104}, TColor(RGB(40, 181, 121))},
    {"SkyBlue", TColor(RGB(30, 140, 210)), {136, 180, 113}, TColor(RGB(30, 138, 210))},
    {"Violet", TColor(RGB(120, 60, 230)), {174, 185, 136}, TColor(RGB(119, 59, 230))},
    {"Raspberry", TColor(RGB(200, 20, 110)), {220, 196, 104}, TColor(RGB(201, 20, 111))},
    {"PalePink", TColor(RGB(250, 200, 220)), {224, 200, 212}, TColor(RGB(250, 200, 220))},
    {"DarkBrown", TColor(RGB(40, 20, 10)), {13, 144, 24}, TColor(RGB(41, 20, 10))},
    // A hue that rounds up to a full turn is 0.
    {"RedJustBelowAFullTurn", TColor(RGB(255, 0, 1)), {0, 240, 120}, clRed},
};

TEST(ColorConversionTest, MixedColoursConvertToTheirValuesAndBack) {
    for (const MixedCase& c : MixedCases) {
        SCOPED_TRACE(c.Name);
        THsl hsl = RgbToHsl(c.Rgb);
        EXPECT_EQ(hsl.Hue, c.Hsl.Hue);
        EXPECT_EQ(hsl.Saturation, c.Hsl.Saturation);
        EXPECT_EQ(hsl.Lightness, c.Hsl.Lightness);
        EXPECT_EQ(HslToRgb(c.Hsl), c.Back) << std::hex << HslToRgb(c.Hsl);
    }
}

// Hue is kept in steps of 1.5 degrees, saturation and lightness in 240 steps: a channel comes
// back within 4 of 255 for every colour (checked over all of them once; sampled here).
TEST(ColorConversionTest, EveryColourSurvivesARoundTripWithinRounding) {
    int failures = 0;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5) {
                TColor c = TColor(RGB(r, g, b));
                THsl hsl = RgbToHsl(c);
                TColor back = HslToRgb(hsl);
                bool inRange = hsl.Hue >= 0 && hsl.Hue < THsl::HueMax && hsl.Saturation >= 0 &&
                               hsl.Saturation <= THsl::LevelMax && hsl.Lightness >= 0 &&
                               hsl.Lightness <= THsl::LevelMax;
                if ((!inRange || !Near(back, c, 4)) && ++failures <= 5)
                    ADD_FAILURE() << "RGB(" << r << ", " << g << ", " << b << ") -> " << hsl.Hue
                                  << ", " << hsl.Saturation << ", " << hsl.Lightness << " -> "
                                  << std::hex << back;
            }
    EXPECT_EQ(failures, 0);
}

} // namespace
