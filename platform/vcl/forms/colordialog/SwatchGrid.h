#pragma once
// A grid of colour swatches, eight to a row; one may be selected. The mouse and the arrow keys
// select; an arrow stops at the grid's edge.
#include "platform/vcl/controls/CustomControl.h"

#include <functional>
#include <vector>

namespace colordialog {

class TSwatchGrid : public TCustomControl {
public:
    TSwatchGrid(TComponent* owner, std::vector<TColor> colors);

    // The index of a swatch chosen by the user.
    std::function<void(int)> OnSelect;

    int Selected() const { return FSelected; }
    // -1 selects none; an index outside the grid is ignored.
    void Select(int index, bool notify);
    TColor ColorAt(int index) const { return FColors.at(std::size_t(index)); }
    void SetColorAt(int index, TColor color);
    // A swatch's cell and its coloured square inside, in the grid's client coordinates.
    static TRect CellRect(int index);
    static TRect SwatchRect(int index);

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    std::vector<TColor> FColors;
    int FSelected = -1;
};

} // namespace colordialog
