#pragma once
// Hue across, saturation up, at middle lightness; a cross marks the current pair. The mouse and
// the arrow keys choose (Left and Right step the hue round, Up and Down the saturation).
#include "platform/vcl/forms/colordialog/PickerPane.h"

#include <functional>

namespace colordialog {

class TColorPlane : public TPickerPane {
public:
    explicit TColorPlane(TComponent* owner);
    ~TColorPlane() override;

    // A pair chosen by the user.
    std::function<void(int hue, int saturation)> OnChange;

    void SetValue(int hue, int saturation);
    int Hue() const { return FHue; }
    int Saturation() const { return FSaturation; }
    // The hue of a column, and the point that marks a pair.
    static int HueAt(int x);
    static TPoint PointOf(int hue, int saturation);

protected:
    void Paint() override;
    void PickAt(int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;

private:
    // The plane's pixels, made at the first paint and kept.
    HBITMAP Picture();
    void Choose(int hue, int saturation);

    int FHue = 0;
    int FSaturation = 0;
    HBITMAP FPicture = nullptr;
};

} // namespace colordialog
