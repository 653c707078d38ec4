/*
 * Paints a control that has no window: Dispatch takes the context out of a WM_PAINT message, lends
 * it to the canvas for one Paint call and withdraws it even when Paint throws. Between paints the
 * canvas may hold a context tied to parent and position, so SetParent and SetBounds give it back
 * before the base class changes either.
 */
#include "platform/vcl/controls/GraphicControl.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/ControlCanvas.h"

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

// Defined here, where TControlCanvas is a complete type, as the unique_ptr needs it to delete the
// canvas.
TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const {
    return FCanvas.get();
}

void TGraphicControl::SetParent(TWinControl* parent) {
    FCanvas->FreeHandle(); // its context belongs to the old parent's window
    TControl::SetParent(parent);
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    FCanvas->FreeHandle(); // its context has the old origin and clip
    TControl::SetBounds(left, top, width, height);
}

void TGraphicControl::Dispatch(TMessage& message) {
    if (message.Msg != WM_PAINT) {
        TControl::Dispatch(message);
        return;
    }
    FCanvas->BeginPaint(reinterpret_cast<HDC>(message.WParam));
    try {
        Paint();
    } catch (...) {
        FCanvas->EndPaint();
        throw;
    }
    FCanvas->EndPaint();
    message.Result = 0;
}

namespace {
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TGraphicControl, TControl>("TGraphicControl");
} // namespace
