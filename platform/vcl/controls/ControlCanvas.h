#pragma once
// The canvas of a control: the paint context while the control paints, otherwise a context of
// its own. For a windowed control that is a context of its window; for a graphic control one of
// its parent's window, moved to the control's origin and clipped to its bounds. Before either
// window exists it is a memory context, good for measuring text.
//
// Contexts of its own are given back at the next paint, when the window goes, when the control
// moves, and before the message loop waits (FreeDeviceContexts), so that none is held for long.
#include "platform/vcl/graphics/Canvas.h"

class TControl;

class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* control);
    ~TControlCanvas() override;

    TControl* Control() const { return FControl; }

    // Attaches the paint context for the length of a paint; an own context is given back first.
    void BeginPaint(HDC dc);
    void EndPaint();
    // Gives back the context of its own, if it holds one.
    void FreeHandle();
    // The window whose context the canvas holds as its own, NULL when it holds none of a window.
    HWND OwnWindow() const { return FOwnDC ? FWindow : nullptr; }

protected:
    void CreateHandle() override;

private:
    TControl* FControl;
    HWND FWindow = nullptr; // the window of the own context; NULL for a memory context
    HDC FOwnDC = nullptr;
};

// Gives back the own contexts of every control canvas, or of those drawing on one window
// (NULL: the memory contexts, which are made again, on a window, when next needed).
void FreeDeviceContexts();
void FreeDeviceContexts(HWND window);
