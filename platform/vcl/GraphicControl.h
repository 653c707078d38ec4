#pragma once
// A control without a window of its own: its parent paints it, clipped to its bounds.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Control.h"

#include <memory>

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    // Draws on the parent's paint context while Paint runs.
    TCanvas* Canvas() const { return FCanvas.get(); }

    void Dispatch(TMessage& message) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TCanvas> FCanvas;
};
