#pragma once
// Lightness from white at the top to black at the bottom, for the current hue and saturation;
// a wedge beside the bar marks the current lightness. The mouse and Up and Down choose.
#include "platform/vcl/forms/colordialog/Hsl.h"
#include "platform/vcl/forms/colordialog/PickerPane.h"

#include <functional>

namespace colordialog {

class TLightnessBar : public TPickerPane {
public:
    explicit TLightnessBar(TComponent* owner);

    // A lightness chosen by the user.
    std::function<void(int lightness)> OnChange;

    void SetValue(const THsl& hsl);
    int Lightness() const { return FHsl.Lightness; }

protected:
    void Paint() override;
    void PickAt(int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;

private:
    void Choose(int lightness);

    THsl FHsl;
};

} // namespace colordialog
