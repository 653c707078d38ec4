/*
 * Keeps a font description and makes the GDI font from it on demand. The setters ignore a value
 * that is already set; otherwise they store it and call Changed, which tells the listeners and
 * drops the GDI font so that the next Handle call builds a new one. Colour takes the shorter way
 * through ColorChanged, which leaves the GDI font alone.
 */
#include "platform/vcl/graphics/Font.h"

#include "platform/vcl/classes/TypeInfo.h"

#include <algorithm>
#include <cstring>

TFont::TFont() = default;

TFont::~TFont() {
    ReleaseHandle();
}

void TFont::Assign(TPersistent* source) {
    if (auto* font = dynamic_cast<TFont*>(source)) {
        if (font == this)
            return;
        // The colour is no part of the GDI font; a change of it alone keeps the font.
        bool differs = FName != font->FName || FHeight != font->FHeight || FStyle != font->FStyle ||
                       FPitch != font->FPitch;
        // Both comparisons must come before the copying, after which nothing would differ. The
        // fields are copied directly rather than through the setters, so listeners hear of one
        // change at most.
        bool colourDiffers = FColor != font->FColor;
        FName = font->FName;
        FHeight = font->FHeight;
        FStyle = font->FStyle;
        FColor = font->FColor;
        FPitch = font->FPitch;
        if (differs)
            Changed();
        else if (colourDiffers)
            ColorChanged();
        return;
    }
    TPersistent::Assign(source);
}

void TFont::SetName(const std::string& name) {
    // An empty name is ignored, so the font keeps the face name it had.
    if (name.empty() || name == FName)
        return;
    FName = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == FHeight)
        return;
    FHeight = height;
    Changed();
}

int TFont::Size() const {
    // The 48 is half of 96 and rounds to the nearest point, with the sign of the height. Height
    // -13 gives (936 + 48) / 96 = 10; a positive height gives a negative size.
    return -(FHeight * 72 + (FHeight < 0 ? -48 : 48)) / PixelsPerInch;
}

void TFont::SetSize(int points) {
    // The 36 is half of 72, for rounding. 10 points give -(960 + 36) / 72, which truncates to -13,
    // the default height.
    SetHeight(-(points * PixelsPerInch + 36) / 72);
}

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle)
        return;
    FStyle = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == FColor)
        return;
    FColor = color;
    ColorChanged();
}

void TFont::ColorChanged() {
    if (OnChange.Assigned())
        OnChange(this);
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch)
        return;
    FPitch = pitch;
    Changed();
}

HFONT TFont::Handle() {
    if (!FHandle) {
        LOGFONT lf;
        lf.lfHeight = FHeight;
        lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = FStyle.Contains(fsItalic);
        lf.lfUnderline = FStyle.Contains(fsUnderline);
        lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
        // A name too long for the field is cut, leaving one byte for the terminating zero.
        std::size_t n = std::min(FName.size(), sizeof lf.lfFaceName - 1);
        std::memcpy(lf.lfFaceName, FName.data(), n);
        lf.lfFaceName[n] = 0;
        FHandle = CreateFontIndirect(&lf);
    }
    return FHandle;
}

void TFont::Changed() {
    // Listeners deselect the old font first, so that it can really be deleted.
    if (OnChange.Assigned())
        OnChange(this);
    ReleaseHandle();
}

void TFont::ReleaseHandle() {
    if (FHandle) {
        DeleteObject(FHandle);
        FHandle = nullptr;
    }
}

// Published for form files, nested in their owner's properties.
namespace {
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TFont, TPersistent>("TFont")
        .Color("Color", &TFont::Color, &TFont::SetColor)
        .Integer("Height", &TFont::Height, &TFont::SetHeight)
        .String("Name", &TFont::Name, &TFont::SetName)
        .NoDefault()
        .Enumeration("Pitch", {"fpDefault", "fpVariable", "fpFixed"}, &TFont::Pitch,
                     &TFont::SetPitch)
        .Default(fpDefault)
        // The height holds the size; Size is there for tools and scripts.
        .Integer("Size", &TFont::Size, &TFont::SetSize)
        .NotStored()
        .Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::Style,
             &TFont::SetStyle)
        .Default(TFontStyles{});
} // namespace
