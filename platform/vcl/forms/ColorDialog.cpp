#include "platform/vcl/forms/ColorDialog.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/Hints.h"
#include "platform/vcl/forms/colordialog/ColorForm.h"

#include <algorithm>
#include <vector>

using colordialog::TColorForm;

namespace {

constexpr TColor FromRRGGBB(std::uint32_t rrggbb) {
    return TColor(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16));
}

// Columns are hue families (red, orange, yellow, green, cyan, blue, magenta) and greys; rows run
// from pale to dark, with a row of soft tints at the end.
constexpr std::array<TColor, TColorDialog::BasicColorCount> Palette = {
    FromRRGGBB(0xFF8080), FromRRGGBB(0xFFC080), FromRRGGBB(0xFFFF80), FromRRGGBB(0x80FF80),
    FromRRGGBB(0x80FFFF), FromRRGGBB(0x8080FF), FromRRGGBB(0xFF80FF), FromRRGGBB(0xFFFFFF),
    FromRRGGBB(0xFF0000), FromRRGGBB(0xFF8000), FromRRGGBB(0xFFFF00), FromRRGGBB(0x00FF00),
    FromRRGGBB(0x00FFFF), FromRRGGBB(0x0000FF), FromRRGGBB(0xFF00FF), FromRRGGBB(0xC0C0C0),
    FromRRGGBB(0xC00000), FromRRGGBB(0xC06000), FromRRGGBB(0xC0C000), FromRRGGBB(0x00C000),
    FromRRGGBB(0x00C0C0), FromRRGGBB(0x0000C0), FromRRGGBB(0xC000C0), FromRRGGBB(0x808080),
    FromRRGGBB(0x800000), FromRRGGBB(0x804000), FromRRGGBB(0x808000), FromRRGGBB(0x008000),
    FromRRGGBB(0x008080), FromRRGGBB(0x000080), FromRRGGBB(0x800080), FromRRGGBB(0x404040),
    FromRRGGBB(0x400000), FromRRGGBB(0x402000), FromRRGGBB(0x404000), FromRRGGBB(0x004000),
    FromRRGGBB(0x004040), FromRRGGBB(0x000040), FromRRGGBB(0x400040), FromRRGGBB(0x000000),
    FromRRGGBB(0xFFC0C0), FromRRGGBB(0xFFE0C0), FromRRGGBB(0xFFFFC0), FromRRGGBB(0xC0FFC0),
    FromRRGGBB(0xC0FFFF), FromRRGGBB(0xC0C0FF), FromRRGGBB(0xFFC0FF), FromRRGGBB(0xE0E0E0),
};

// The dialogs being shown, the innermost last.
std::vector<TColorForm*>& OpenForms() {
    static std::vector<TColorForm*> forms;
    return forms;
}

} // namespace

TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner) {
    FCustomColors.fill(clWhite);
}

TColorDialog::~TColorDialog() = default;

TColor TColorDialog::CustomColor(int index) const {
    if (index < 0 || index >= CustomColorCount)
        throw EListError("List index out of bounds (%d)", {index});
    return FCustomColors[std::size_t(index)];
}

void TColorDialog::SetCustomColor(int index, TColor color) {
    if (index < 0 || index >= CustomColorCount)
        throw EListError("List index out of bounds (%d)", {index});
    FCustomColors[std::size_t(index)] = color;
}

const std::array<TColor, TColorDialog::BasicColorCount>& TColorDialog::BasicColors() {
    return Palette;
}

bool TColorDialog::Execute() {
    CancelHint();
    auto* form = new TColorForm(FColor, FCustomColors, GetActiveWindow());
    OpenForms().push_back(form);
    TModalResult result = mrNone;
    try {
        result = form->ShowModal();
    } catch (...) {
        std::erase(OpenForms(), form);
        form->Free();
        throw;
    }
    std::erase(OpenForms(), form);
    bool confirmed = result == mrOk;
    if (confirmed) {
        FColor = form->Current();
        FCustomColors = form->CustomColors();
    }
    form->Free();
    return confirmed;
}

std::optional<TColorDialog::TOpenDialog> TColorDialog::OpenDialog() {
    for (auto it = OpenForms().rbegin(); it != OpenForms().rend(); ++it)
        if ((*it)->HandleAllocated() && IsWindowVisible((*it)->Handle()))
            return (*it)->View();
    return std::nullopt;
}

namespace {

[[maybe_unused]] const bool ColorDialogRegistered =
    TClassInfo::Register<TColorDialog, TComponent>("TColorDialog")
        .Color("Color", &TColorDialog::Color, &TColorDialog::SetColor)
        .Default(clBlack);

} // namespace
