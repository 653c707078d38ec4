/*
 * Gives a control's canvas one of two contexts: the one passed to BeginPaint, or one made by
 * CreateHandle and recorded in FOwnDC. Holders lists the canvases whose FOwnDC is set, so that
 * both FreeDeviceContexts functions can find them; CreateHandle and FreeHandle keep the list and
 * the field in step.
 */
#include "platform/vcl/controls/ControlCanvas.h"

#include "platform/vcl/controls/WinControl.h"

#include <algorithm>
#include <vector>

namespace {

// The canvases that hold a context of their own.
std::vector<TControlCanvas*>& Holders() {
    static std::vector<TControlCanvas*> holders;
    return holders;
}

} // namespace

TControlCanvas::TControlCanvas(TControl* control) : FControl(control) {}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
    SetHandle(nullptr);
}

void TControlCanvas::BeginPaint(HDC dc) {
    FreeHandle();
    SetHandle(dc);
}

void TControlCanvas::EndPaint() {
    SetHandle(nullptr);
}

void TControlCanvas::CreateHandle() {
    HWND window = nullptr;
    POINT origin{0, 0};
    bool clip = false;
    if (auto* win = dynamic_cast<TWinControl*>(FControl)) {
        if (win->HandleAllocated())
            window = win->Handle();
    } else if (TWinControl* parent = FControl->Parent(); parent && parent->HandleAllocated()) {
        window = parent->Handle();
        origin = Point(FControl->Left(), FControl->Top());
        clip = true;
    }
    HDC dc = window ? GetDC(window) : CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    if (clip) {
        // The origin moves first because the clip is given in logical coordinates: a 30 x 40
        // control at (10, 20) is clipped to x 10 to 40, y 20 to 60 of the parent.
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
    }
    FWindow = window;
    FOwnDC = dc;
    Holders().push_back(this);
    SetHandle(dc);
}

void TControlCanvas::FreeHandle() {
    if (!FOwnDC)
        return;
    DeselectHandle();
    // A context from GetDC is released to its window, one from CreateCompatibleDC is deleted;
    // FWindow tells them apart.
    if (FWindow)
        ReleaseDC(FWindow, FOwnDC);
    else
        DeleteDC(FOwnDC);
    FOwnDC = nullptr;
    FWindow = nullptr;
    std::erase(Holders(), this);
}

void FreeDeviceContexts() {
    while (!Holders().empty())
        Holders().back()->FreeHandle();
}

void FreeDeviceContexts(HWND window) {
    // A copy, since FreeHandle erases from the list during the walk.
    std::vector<TControlCanvas*> holders = Holders();
    for (TControlCanvas* canvas : holders)
        if (canvas->OwnWindow() == window)
            canvas->FreeHandle();
}
