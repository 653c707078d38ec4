/*
 * Translates between colour values and their names with one table, searched from the top in both
 * directions. ColorToString and StringToColor build on the two lookups and fall back to numbers
 * when no name fits.
 */
#include "platform/vcl/graphics/Colors.h"

#include "platform/vcl/classes/Conversion.h"

#include <array>
#include <strings.h>

namespace {

struct TColorName {
    TColor Value;
    const char* Name;
};

// The size has to match the number of entries. With too few entries the rest would be filled with
// null names, which IdentToColor cannot turn into a string_view.
constexpr std::array<TColorName, 37> ColorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
}};

} // namespace

bool ColorToIdent(TColor color, std::string& ident) {
    for (const TColorName& entry : ColorNames) {
        if (entry.Value == color) {
            ident = entry.Name;
            return true;
        }
    }
    return false;
}

bool IdentToColor(std::string_view ident, TColor& color) {
    for (const TColorName& entry : ColorNames) {
        // The lengths are compared first because strncasecmp looks at ident.size() characters
        // only: "clB" would otherwise match "clBlack". It also means that ident needs no
        // terminating zero, and that an empty one matches nothing.
        if (std::string_view(entry.Name).size() == ident.size() &&
            strncasecmp(entry.Name, ident.data(), ident.size()) == 0) {
            color = entry.Value;
            return true;
        }
    }
    return false;
}

std::string ColorToString(TColor color) {
    std::string ident;
    if (ColorToIdent(color, ident))
        return ident;
    std::string text = "$";
    text += IntToHex(color, 8);
    return text;
}

TColor StringToColor(std::string_view text) {
    TColor color = 0;
    // Names go first, so "clred" gives 255 without reaching StrToInt, whose error is the one a
    // caller sees for unknown text.
    if (IdentToColor(text, color))
        return color;
    return StrToInt(text);
}
