#pragma once
// A windowed control that paints its own face on a canvas.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/WinControl.h"

#include <memory>

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    // The control's own canvas: the paint context while Paint runs, else a context of the window.
    TCanvas* Canvas() const;

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;

private:
    class TControlCanvas;
    std::unique_ptr<TControlCanvas> FCanvas;
};
