#pragma once
// Colour values: a signed 32-bit value. Non-negative values are RGB with red in the low byte;
// a negative value -(index + 1) names the system colour of that index.
#include <cstdint>
#include <string>
#include <string_view>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clScrollBar = -1;
constexpr TColor clBackground = -2;
constexpr TColor clActiveCaption = -3;
constexpr TColor clInactiveCaption = -4;
constexpr TColor clMenu = -5;
constexpr TColor clWindow = -6;
constexpr TColor clWindowFrame = -7;
constexpr TColor clMenuText = -8;
constexpr TColor clWindowText = -9;
constexpr TColor clCaptionText = -10;
constexpr TColor clActiveBorder = -11;
constexpr TColor clInactiveBorder = -12;
constexpr TColor clAppWorkSpace = -13;
constexpr TColor clHighlight = -14;
constexpr TColor clHighlightText = -15;
constexpr TColor clBtnFace = -16;
constexpr TColor clBtnShadow = -17;
constexpr TColor clGrayText = -18;
constexpr TColor clBtnText = -19;
constexpr TColor clInactiveCaptionText = -20;
constexpr TColor clBtnHighlight = -21;

// The name of a named colour ("clRed"), or false.
bool ColorToIdent(TColor color, std::string& ident);
// The colour of a name, case-insensitive, or false.
bool IdentToColor(std::string_view ident, TColor& color);
// The name of a named colour, otherwise "$" and eight hex digits ("$00123456").
std::string ColorToString(TColor color);
// A colour name or an integer in StrToInt's syntax; anything else raises EConvertError.
TColor StringToColor(std::string_view text);
// The RGB value of a colour: system colours through GetSysColor, others unchanged.
std::int32_t ColorToRGB(TColor color);
