#pragma once
// The colour dialog's window, built in code: the basic and the user's swatch grids, the buttons
// and, behind "Farben definieren >>", the mixing pane with its colour plane, lightness bar, preview
// and number fields.
#include "platform/vcl/forms/ColorDialog.h"
#include "platform/vcl/forms/Form.h"

#include <array>
#include <vector>

class TBitBtn;
class TLabel;

namespace colordialog {

class TSwatchGrid;
class TColorPlane;
class TLightnessBar;
class TNumberField;

// The number fields of the mixing pane, in their tab order.
enum TField { fdHue, fdSaturation, fdLightness, fdRed, fdGreen, fdBlue, FieldCount };

class TColorForm : public TForm {
public:
    using TCustomColors = std::array<TColor, TColorDialog::CustomColorCount>;

    // Opens on color, with its swatch selected when it has one; ownerWindow is the window that
    // opened it.
    TColorForm(TColor color, const TCustomColors& custom, HWND ownerWindow);

    TColor Current() const { return FCurrent; }
    TCustomColors CustomColors() const;
    TColorDialog::TOpenDialog View();

protected:
    // Owned by the window that opened it, so that it stays above that window also when that
    // window is topmost.
    void CreateParams(TCreateParams& params) override;
    void PaintWindow(HDC dc) override;

private:
    void BuildSwatchGrids(const TCustomColors& custom);
    void BuildButtons();
    void BuildMixingPane();
    void BuildFields();
    void SelectPreset(TColor color, const TCustomColors& custom);

    void ChooseSwatch(TSwatchGrid* grid, TSwatchGrid* other, int index);
    void Mixed(int typedField = -1);
    void FieldChanged(TField field, int value);
    void ShowMixer(int typedField = -1);
    void OpenMixingPane();
    void AddCustomColor();

    HWND FOwnerWindow;
    TSwatchGrid* FBasic = nullptr;
    TSwatchGrid* FCustom = nullptr;
    TBitBtn* FDefine = nullptr;
    TBitBtn* FOk = nullptr;
    TBitBtn* FCancel = nullptr;
    TBitBtn* FAdd = nullptr;
    TColorPlane* FColorPlane = nullptr;
    TLightnessBar* FLightness = nullptr;
    std::array<TNumberField*, FieldCount> FFields{};
    std::vector<TLabel*> FPaneLabels;
    TColor FCurrent = clBlack;
    THsl FHsl;
    bool FPaneOpen = false;
    int FNextCustom = 0;
};

} // namespace colordialog
