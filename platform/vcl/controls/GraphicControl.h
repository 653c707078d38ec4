#pragma once
// A control without a window of its own: its parent paints it, clipped to its bounds, after the
// parent's own face. Invalidating it invalidates its rectangle on the parent, erased unless the
// control is csOpaque.
#include "platform/vcl/controls/Control.h"
#include "platform/vcl/graphics/Canvas.h"

#include <memory>

class TControlCanvas;

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    // The parent's paint context while Paint runs, with the origin at the control's top-left;
    // outside a paint a context of the parent's window clipped to the control (see
    // ControlCanvas.h).
    TCanvas* Canvas() const;

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Dispatch(TMessage& message) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};
