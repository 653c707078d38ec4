#include "platform/vcl/CustomControl.h"

// Outside a paint the canvas asks the window for a context of its own; it gives it back when the
// next paint attaches the paint context, and when the control goes.
class TCustomControl::TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TCustomControl* control) : FControl(control) {}
    ~TControlCanvas() override { ReleaseOwn(); }

    void AttachPaint(HDC dc) {
        ReleaseOwn();
        SetHandle(dc);
    }
    void DetachPaint() { SetHandle(nullptr); }

protected:
    void CreateHandle() override {
        if (!FControl->HandleAllocated())
            return;
        FWindow = FControl->Handle();
        FOwnDC = GetDC(FWindow);
        SetHandle(FOwnDC);
    }

private:
    void ReleaseOwn() {
        if (!FOwnDC)
            return;
        DeselectHandle();
        ReleaseDC(FWindow, FOwnDC);
        FOwnDC = nullptr;
    }

    TCustomControl* FControl;
    HWND FWindow = nullptr;
    HDC FOwnDC = nullptr;
};

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() {
    FCanvas.reset();
}

TCanvas* TCustomControl::Canvas() const {
    return FCanvas.get();
}

void TCustomControl::PaintWindow(HDC dc) {
    FCanvas->AttachPaint(dc);
    try {
        Paint();
    } catch (...) {
        FCanvas->DetachPaint();
        throw;
    }
    FCanvas->DetachPaint();
}
