#include "platform/vcl/graphics/Brush.h"

#include "platform/vcl/classes/TypeInfo.h"

#include <algorithm>

TBrush::~TBrush() {
    for (const TKept& kept : FKept)
        DeleteObject(kept.Handle);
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
    if (FHandle)
        return FHandle;
    if (FStyle == bsClear) {
        FHandle = GetStockObject(NULL_BRUSH);
        return FHandle;
    }
    COLORREF rgb = COLORREF(ColorToRGB(FColor));
    auto found = std::find_if(FKept.begin(), FKept.end(),
                              [rgb](const TKept& kept) { return kept.Rgb == rgb; });
    if (found != FKept.end()) {
        TKept kept = *found;
        FKept.erase(found);
        FKept.push_back(kept);
    } else {
        HBRUSH handle = CreateSolidBrush(rgb);
        if (!handle)
            return nullptr;
        // The oldest goes; no canvas has it selected, as a canvas lets go of a brush that
        // changes.
        if (FKept.size() >= KeptColours) {
            DeleteObject(FKept.front().Handle);
            FKept.erase(FKept.begin());
        }
        FKept.push_back({rgb, handle});
    }
    FHandle = FKept.back().Handle;
    return FHandle;
}

void TBrush::Changed() {
    // Listeners deselect the current brush first; it stays kept for its colour.
    if (OnChange.Assigned())
        OnChange(this);
    FHandle = nullptr;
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
