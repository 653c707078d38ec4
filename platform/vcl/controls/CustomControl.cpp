/*
 * Ties the painting of a windowed control to its canvas: PaintWindow lends the context to FCanvas,
 * runs the virtual Paint and takes the context back, also when Paint throws, before the exception
 * travels on.
 */
#include "platform/vcl/controls/CustomControl.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/ControlCanvas.h"

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() const {
    return FCanvas.get();
}

void TCustomControl::PaintWindow(HDC dc) {
    FCanvas->BeginPaint(dc);
    try {
        Paint();
    } catch (...) {
        FCanvas->EndPaint();
        throw;
    }
    FCanvas->EndPaint();
}

namespace {
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TCustomControl, TWinControl>("TCustomControl");
} // namespace
