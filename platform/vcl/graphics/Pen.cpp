/*
 * Keeps the colour, width and style of a pen and creates the GDI pen when Handle is first asked
 * for it. A setter or Assign that really alters something calls Changed, after which the next
 * Handle call creates a fresh pen.
 */
#include "platform/vcl/graphics/Pen.h"

#include "platform/vcl/classes/TypeInfo.h"

TPen::~TPen() {
    ReleaseHandle();
}

void TPen::Assign(TPersistent* source) {
    if (auto* pen = dynamic_cast<TPen*>(source)) {
        if (pen == this)
            return;
        bool differs = FColor != pen->FColor || FWidth != pen->FWidth || FStyle != pen->FStyle;
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        FStyle = pen->FStyle;
        if (differs)
            Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TPen::SetColor(TColor color) {
    if (color == FColor)
        return;
    FColor = color;
    Changed();
}

void TPen::SetWidth(int width) {
    // Clamped before the comparison, so that setting 0 on a pen of width 1 counts as no change and
    // tells nobody.
    if (width < 1)
        width = 1;
    if (width == FWidth)
        return;
    FWidth = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == FStyle)
        return;
    FStyle = style;
    Changed();
}

HPEN TPen::Handle() {
    if (!FHandle)
        FHandle =
            CreatePen(FStyle == psClear ? PS_NULL : PS_SOLID, FWidth, COLORREF(ColorToRGB(FColor)));
    return FHandle;
}

void TPen::Changed() {
    // Listeners come first, while the old pen still exists: a canvas has to select it out of its
    // context before DeleteObject can free it.
    if (OnChange.Assigned())
        OnChange(this);
    ReleaseHandle();
}

void TPen::ReleaseHandle() {
    if (FHandle) {
        DeleteObject(FHandle);
        FHandle = nullptr;
    }
}

// Published for form files, nested in their owner's properties.
namespace {
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TPen, TPersistent>("TPen")
        .Color("Color", &TPen::Color, &TPen::SetColor)
        .Default(clBlack)
        .Enumeration("Style", {"psSolid", "psClear"}, &TPen::Style, &TPen::SetStyle)
        .Default(psSolid)
        .Integer("Width", &TPen::Width, &TPen::SetWidth)
        .Default(1);
} // namespace
