/*
 * Checks colours as text and as numbers: a colour turns into its name or a hex number and back,
 * bad text raises an exception, and system colours resolve to RGB values. The tests share no state
 * and can run in any order. A TColor holds red in its lowest byte, while negative values stand for
 * system colours, -1 being the one with index 0. The same numbering links the name table to the
 * check against GetSysColor.
 */
#include "platform/vcl/graphics/Colors.h"
#include "platform/vcl/classes/Exceptions.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorsTest, NamesBothWays) {
    const std::pair<TColor, const char*> named[] = {
        {0x000000, "clBlack"},     {0x000080, "clMaroon"},    {0x008000, "clGreen"},
        {0x008080, "clOlive"},     {0x800000, "clNavy"},      {0x800080, "clPurple"},
        {0x808000, "clTeal"},      {0x808080, "clGray"},      {0xC0C0C0, "clSilver"},
        {0x0000FF, "clRed"},       {0x00FF00, "clLime"},      {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"},      {0xFF00FF, "clFuchsia"},   {0xFFFF00, "clAqua"},
        {0xFFFFFF, "clWhite"},     {-1, "clScrollBar"},       {-2, "clBackground"},
        {-3, "clActiveCaption"},   {-4, "clInactiveCaption"}, {-5, "clMenu"},
        {-6, "clWindow"},          {-7, "clWindowFrame"},     {-8, "clMenuText"},
        {-9, "clWindowText"},      {-10, "clCaptionText"},    {-11, "clActiveBorder"},
        {-12, "clInactiveBorder"}, {-13, "clAppWorkSpace"},   {-14, "clHighlight"},
        {-15, "clHighlightText"},  {-16, "clBtnFace"},        {-17, "clBtnShadow"},
        {-18, "clGrayText"},       {-19, "clBtnText"},        {-20, "clInactiveCaptionText"},
        {-21, "clBtnHighlight"},
    };
    for (const auto& [color, name] : named) {
        EXPECT_EQ(ColorToString(color), name);
        EXPECT_EQ(StringToColor(name), color) << name;
    }
    EXPECT_EQ(StringToColor("CLRED"), clRed) << "names are case-insensitive";
}

// -22 lies just past the last named system colour, so it is written as its 32-bit pattern,
// FFFFFFEA. Eight digits are written even for 1.
TEST(ColorsTest, UnnamedColoursAreHexNumbers) {
    const std::pair<TColor, const char*> cases[] = {
        {0x123456, "$00123456"},
        {-22, "$FFFFFFEA"},
        {INT32_MIN, "$80000000"},
        {1, "$00000001"},
    };
    for (const auto& [color, text] : cases) {
        EXPECT_EQ(ColorToString(color), text);
        EXPECT_EQ(StringToColor(text), color);
    }
    // Decimal text is read too, with a sign if need be: 255 is 0x0000FF, which is red.
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_EQ(StringToColor("-16"), clBtnFace);
}

TEST(ColorsTest, BadTextRaisesConvertError) {
    // A name needs its "cl" and no blank inside, and ten hex digits do not fit into 32 bits.
    for (const char* text : {"clRot", "", "red", "$1234567890", "cl Red"}) {
        try {
            StringToColor(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' ist kein gültiger Integerwert");
        }
    }
}

TEST(ColorsTest, ColorToRGBResolvesSystemColours) {
    // Colour -(index + 1) belongs to system index, so clBtnFace, -16, asks for index 15.
    for (int index = 0; index < 21; ++index)
        EXPECT_EQ(ColorToRGB(-(index + 1)), std::int32_t(GetSysColor(index))) << index;
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0);
    EXPECT_EQ(ColorToRGB(clBtnShadow), 0x808080);
    EXPECT_EQ(ColorToRGB(clActiveCaption), clNavy);
    for (TColor rgb : {clBlack, clRed, clWhite, 0x123456})
        EXPECT_EQ(ColorToRGB(rgb), rgb);
    // Outside the system colours: whatever the window layer says for an unknown index, no fault.
    ColorToRGB(INT32_MIN);
    ColorToRGB(-22);
}

} // namespace
