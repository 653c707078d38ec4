#pragma once
// A pane of the mixing side that the mouse drags across and the arrow keys step through: it takes
// the focus when clicked, follows the held left button (cut to its own area) and shows the focus.
#include "platform/vcl/controls/CustomControl.h"

namespace colordialog {

class TPickerPane : public TCustomControl {
public:
    explicit TPickerPane(TComponent* owner);

    // The level (saturation or lightness, 0 .. 240) of a row, from the top, and back.
    static int LevelAt(int y);
    static int RowOf(int level);

protected:
    // Chooses what lies at the pane point (x, y).
    virtual void PickAt(int x, int y) = 0;

    void DrawFocus(HDC dc);

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoEnter() override;
    void DoExit() override;

private:
    bool FHeld = false;
};

} // namespace colordialog
