#include "platform/vcl/GraphicControl.h"

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& message) {
    if (message.Msg != WM_PAINT) {
        TControl::Dispatch(message);
        return;
    }
    FCanvas->SetHandle(reinterpret_cast<HDC>(message.WParam));
    try {
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        throw;
    }
    FCanvas->SetHandle(nullptr);
    message.Result = 0;
}
