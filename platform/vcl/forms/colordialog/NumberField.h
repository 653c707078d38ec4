#pragma once
// A field for a whole number typed in digits, at most three: the value counts at once, cut to
// 0 .. Max, and the text shows the cut value once the field is left. Tab selects the text, so that
// typing replaces it; a click puts the caret after it.
#include "platform/vcl/controls/CustomControl.h"

#include <functional>
#include <string>

namespace colordialog {

class TNumberField : public TCustomControl {
public:
    TNumberField(TComponent* owner, int max);

    // The value after each digit typed or taken back.
    std::function<void(int value)> OnChange;

    const std::string& Digits() const { return FDigits; }
    int Value() const;
    void SetValue(int value);
    bool WantsChars() const override { return true; }

protected:
    void Paint() override;
    void KeyPress(char& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DoEnter() override;
    void DoExit() override;

private:
    static constexpr std::size_t MaxDigits = 3;

    void Changed();

    int FMax;
    std::string FDigits = "0";
    bool FSelected = false;
};

} // namespace colordialog
