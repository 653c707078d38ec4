#pragma once
// The colour-choice dialog: a modal window "Farbe", centred on the screen, with 48 basic colours,
// 16 colours of the user's own and, behind "Farben definieren >>", a pane to mix colours (a
// plane of hue and saturation and a lightness bar) and add them to the user's colours.
//
// Tab and Shift+Tab move the focus through its controls, and each labelled control has an access
// key (Alt+D opens the mixing pane); the pane's fields take hue (0 to 239), saturation and
// lightness (0 to 240), red, green and blue (0 to 255) as typed digits.
//
// It opens on Color: the matching swatch is selected. OK (or Enter) stores the chosen colour as
// an RGB value in Color and returns true; Abbrechen, Escape or closing returns false and leaves
// Color and the user's colours as they were.
#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Types.h"
#include "platform/vcl/forms/colordialog/Hsl.h"
#include "platform/vcl/graphics/Colors.h"

#include <array>
#include <optional>
#include <string>

class TColorDialog : public TComponent {
public:
    static constexpr int BasicColorCount = 48;  // 6 rows of 8
    static constexpr int CustomColorCount = 16; // 2 rows of 8

    explicit TColorDialog(TComponent* owner);
    ~TColorDialog() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    // The user's colours, kept from one run to the next; white at first. Out of range raises
    // EListError.
    TColor CustomColor(int index) const;
    void SetCustomColor(int index, TColor color);

    // Shows the dialog modally; true when the user confirmed.
    bool Execute();

    // The basic colours, row by row.
    static const std::array<TColor, BasicColorCount>& BasicColors();

    // What a test or a script sees of the dialog being shown, in screen coordinates, so that it
    // can choose through the dialog's own controls as a user would.
    struct TOpenDialog {
        HWND Window = nullptr;
        std::array<TRect, BasicColorCount> BasicSwatches{};
        std::array<TRect, CustomColorCount> CustomSwatches{};
        TRect OkButton{}, CancelButton{}, DefineButton{}, AddButton{};
        TRect Plane{}, Lightness{}; // empty while the mixing pane is closed
        bool MixingPaneOpen = false;
        TColor Current = clBlack; // the colour OK would choose now
        int SelectedBasic = -1;   // -1: none
        int SelectedCustom = -1;
        // The texts of the number fields: hue, saturation, lightness, red, green, blue.
        std::array<std::string, 6> Fields{};
        THsl Mixed; // what the colour plane and the lightness bar mark
        // The control with the keyboard: "BasicColors", "CustomColors", "DefineButton",
        // "OkButton", "CancelButton", "ColorPlane", "LightnessBar", "HueField",
        // "SaturationField", "LightnessField", "RedField", "GreenField", "BlueField",
        // "AddButton"; empty for none.
        std::string Focused;
    };
    // The innermost colour dialog being shown, if any.
    static std::optional<TOpenDialog> OpenDialog();

private:
    TColor FColor = clBlack;
    std::array<TColor, CustomColorCount> FCustomColors;
};
