/*
 * Keeps a fill's colour and style and makes the matching GDI brush when Handle is first asked for.
 * Every change of colour or style goes through Changed, which tells the listener and drops the
 * handle, so the next Handle call makes a new one.
 */
#include "platform/vcl/Brush.h"

#include "platform/vcl/TypeInfo.h"

TBrush::~TBrush() {
    ReleaseHandle();
}

void TBrush::Assign(TPersistent* source) {
    if (auto* brush = dynamic_cast<TBrush*>(source)) {
        if (brush == this)
            return;
        bool differs = FColor != brush->FColor || FStyle != brush->FStyle;
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        if (differs)
            Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TBrush::SetColor(TColor color) {
    // The style is tested too, because setting the same colour on a clear brush must still make it
    // solid.
    if (color == FColor && FStyle == bsSolid)
        return;
    FColor = color;
    FStyle = bsSolid; // a colour is a solid fill, as on the platform
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == FStyle)
        return;
    FStyle = style;
    Changed();
}

HBRUSH TBrush::Handle() {
    if (!FHandle) {
        if (FStyle == bsClear) {
            // A stock object belongs to the system, so ReleaseHandle must not delete it.
            FHandle = GetStockObject(NULL_BRUSH);
            FOwnsHandle = false;
        } else {
            FHandle = CreateSolidBrush(COLORREF(ColorToRGB(FColor)));
            FOwnsHandle = true;
        }
    }
    return FHandle;
}

void TBrush::Changed() {
    // The listener runs while the old handle still exists, so it can take the brush out of a
    // context before it is deleted.
    if (OnChange.Assigned())
        OnChange(this);
    ReleaseHandle();
}

void TBrush::ReleaseHandle() {
    if (FHandle && FOwnsHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
    FOwnsHandle = false;
}

// Published for form files, nested in their owner's properties.
namespace {
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TBrush, TPersistent>("TBrush")
        .Color("Color", &TBrush::Color, &TBrush::SetColor)
        .Default(clWhite)
        .Enumeration("Style", {"bsSolid", "bsClear"}, &TBrush::Style, &TBrush::SetStyle)
        .Default(bsSolid);
} // namespace
