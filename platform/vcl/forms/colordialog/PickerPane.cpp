/*
 * Turns left-button input into PickAt calls, which the derived pane answers, and converts between
 * pane rows and levels. A press takes the focus and sets FHeld; while it is set, mouse moves keep
 * picking, until the button is released or the focus goes.
 */
#include "platform/vcl/forms/colordialog/PickerPane.h"

#include "platform/vcl/forms/colordialog/Hsl.h"
#include "platform/vcl/forms/colordialog/Layout.h"

#include <algorithm>

namespace colordialog {

TPickerPane::TPickerPane(TComponent* owner) : TCustomControl(owner) {
    FTabStop = true;
    FControlStyle.Include(csOpaque);
    FControlStyle.Exclude(csClickEvents);
}

// Row 0 gives LevelMax and row PlaneHeight - 1 gives 0; rows beyond either end are clamped.
int TPickerPane::LevelAt(int y) {
    return std::clamp(THsl::LevelMax - y * THsl::LevelMax / (PlaneHeight - 1), 0, THsl::LevelMax);
}

int TPickerPane::RowOf(int level) {
    return (THsl::LevelMax - level) * (PlaneHeight - 1) / THsl::LevelMax;
}

void TPickerPane::DrawFocus(HDC dc) {
    if (Focused()) {
        TRect f = ClientRect();
        DrawFocusRect(dc, &f);
    }
}

void TPickerPane::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    SetFocus();
    FHeld = true;
    PickAt(x, y);
}

void TPickerPane::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    // Points outside the pane are pulled to its nearest edge: x = -5 picks in column 0.
    if (FHeld)
        PickAt(std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1));
}

void TPickerPane::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button == mbLeft)
        FHeld = false;
}

void TPickerPane::DoEnter() {
    Invalidate();
    TCustomControl::DoEnter();
}

void TPickerPane::DoExit() {
    FHeld = false;
    Invalidate();
    TCustomControl::DoExit();
}

} // namespace colordialog
