#pragma once
// A windowed control that paints its own face on a canvas: the erase fills it with its Color
// (unless it is csOpaque and only invalidated), then Paint, then its graphic children.
#include "platform/vcl/controls/WinControl.h"
#include "platform/vcl/graphics/Canvas.h"

#include <memory>

class TControlCanvas;

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    // The control's own canvas: the paint context while Paint runs, else a context of the window
    // (see ControlCanvas.h).
    TCanvas* Canvas() const;

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};
