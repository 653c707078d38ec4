#include "platform/vcl/forms/colordialog/ColorForm.h"

#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Screen.h"
#include "platform/vcl/forms/BitBtn.h"
#include "platform/vcl/forms/colordialog/ColorPlane.h"
#include "platform/vcl/forms/colordialog/Layout.h"
#include "platform/vcl/forms/colordialog/LightnessBar.h"
#include "platform/vcl/forms/colordialog/NumberField.h"
#include "platform/vcl/forms/colordialog/Painting.h"
#include "platform/vcl/forms/colordialog/SwatchGrid.h"

#include <algorithm>
#include <string>

namespace colordialog {

namespace {

// A control of the form at (left, top), known by its name.
template <class TChild>
TChild* Placed(TChild* control, TWinControl* parent, const char* name, int left, int top) {
    control->SetName(name);
    control->SetParent(parent);
    control->SetLeft(left);
    control->SetTop(top);
    return control;
}

TBitBtn* MakeButton(TWinControl* parent, const std::string& caption, int left, int top, int width) {
    auto* button = new TBitBtn(parent);
    button->SetParent(parent);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, ButtonHeight);
    return button;
}

// A label whose access key gives the focus to the control it names.
TLabel* MakeLabel(TWinControl* parent, const std::string& caption, int left, int top,
                  TWinControl* focusControl) {
    auto* label = new TLabel(parent);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetFocusControl(focusControl);
    return label;
}

struct TFieldInfo {
    const char* Name;
    const char* Caption;
    int Max;
};
constexpr std::array<TFieldInfo, FieldCount> Fields = {{
    {"HueField", "Farb&ton:", THsl::HueMax - 1},
    {"SaturationField", "&Sätt.:", THsl::LevelMax},
    {"LightnessField", "H&ell:", THsl::LevelMax},
    {"RedField", "&Rot:", 255},
    {"GreenField", "Grü&n:", 255},
    {"BlueField", "Bl&au:", 255},
}};

TRect ScreenRectOf(TControl* control) {
    TPoint p = control->ClientToScreen(Point(0, 0));
    return Bounds(p.x, p.y, control->Width(), control->Height());
}

} // namespace

// The controls are made in their tab order.
TColorForm::TColorForm(TColor color, const TCustomColors& custom, HWND ownerWindow)
    : TForm(nullptr), FOwnerWindow(ownerWindow) {
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetCaption("Farbe");
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(clBlack);
    SetClientWidth(ClosedWidth);
    SetClientHeight(DialogHeight);
    BuildSwatchGrids(custom);
    BuildButtons();
    BuildMixingPane();
    SelectPreset(color, custom);
}

void TColorForm::BuildSwatchGrids(const TCustomColors& custom) {
    const auto& basic = TColorDialog::BasicColors();
    FBasic = Placed(new TSwatchGrid(this, std::vector<TColor>(basic.begin(), basic.end())), this,
                    "BasicColors", Edge, BasicTop);
    FBasic->OnSelect = [this](int i) { ChooseSwatch(FBasic, FCustom, i); };
    FCustom = Placed(new TSwatchGrid(this, std::vector<TColor>(custom.begin(), custom.end())), this,
                     "CustomColors", Edge, CustomTop);
    FCustom->OnSelect = [this](int i) { ChooseSwatch(FCustom, FBasic, i); };
    MakeLabel(this, "&Grundfarben:", Edge, BasicLabelTop, FBasic);
    MakeLabel(this, "&Benutzerdefinierte Farben:", Edge, CustomLabelTop, FCustom);
}

void TColorForm::BuildButtons() {
    FDefine = MakeButton(this, "Farben &definieren >>", Edge, DefineTop, GridWidth);
    FDefine->SetName("DefineButton");
    FDefine->OnClick = TNotifyEvent::Lambda([this](TObject*) { OpenMixingPane(); });
    FOk = MakeButton(this, "OK", Edge, ButtonsTop, 64);
    FOk->SetName("OkButton");
    FOk->SetDefault(true);
    FOk->SetModalResult(mrOk);
    FCancel = MakeButton(this, "Abbrechen", Edge + 72, ButtonsTop, 90);
    FCancel->SetName("CancelButton");
    FCancel->SetCancel(true);
    FCancel->SetModalResult(mrCancel);
}

// Hidden until "Farben definieren" opens it.
void TColorForm::BuildMixingPane() {
    FColorPlane = Placed(new TColorPlane(this), this, "ColorPlane", PaneLeft, BasicTop);
    FColorPlane->SetVisible(false);
    FColorPlane->OnChange = [this](int hue, int saturation) {
        FHsl.Hue = hue;
        FHsl.Saturation = saturation;
        Mixed();
    };
    FLightness = Placed(new TLightnessBar(this), this, "LightnessBar", LightnessLeft, BasicTop);
    FLightness->SetVisible(false);
    FLightness->OnChange = [this](int lightness) {
        FHsl.Lightness = lightness;
        Mixed();
    };
    BuildFields();
    FAdd = MakeButton(this, "Farbe &hinzufügen", PaneLeft, ButtonsTop, OpenWidth - PaneLeft - Edge);
    FAdd->SetName("AddButton");
    FAdd->SetVisible(false);
    FAdd->OnClick = TNotifyEvent::Lambda([this](TObject*) { AddCustomColor(); });
}

void TColorForm::BuildFields() {
    for (int i = 0; i < FieldCount; ++i) {
        const TFieldInfo& info = Fields[std::size_t(i)];
        bool first = i < fdRed;
        int column = first ? FirstColumnLeft : SecondColumnLeft;
        int labelWidth = first ? FirstLabelWidth : SecondLabelWidth;
        int top = FieldsTop + (i % 3) * FieldPitch;
        auto* field =
            Placed(new TNumberField(this, info.Max), this, info.Name, column + labelWidth, top);
        field->SetVisible(false);
        field->OnChange = [this, i](int value) { FieldChanged(TField(i), value); };
        FFields[std::size_t(i)] = field;
        TLabel* label = MakeLabel(this, info.Caption, column, top + LabelDrop, field);
        label->SetVisible(false);
        FPaneLabels.push_back(label);
    }
}

// The focus starts on the grid with the preset's swatch, the basic colours when neither has it.
void TColorForm::SelectPreset(TColor color, const TCustomColors& custom) {
    const auto& palette = TColorDialog::BasicColors();
    FCurrent = ColorToRGB(color);
    FHsl = RgbToHsl(FCurrent);
    auto basic = std::find(palette.begin(), palette.end(), FCurrent);
    auto own = std::find(custom.begin(), custom.end(), FCurrent);
    if (basic != palette.end())
        FBasic->Select(int(basic - palette.begin()), false);
    else if (own != custom.end())
        FCustom->Select(int(own - custom.begin()), false);
    SetActiveControl(FCustom->Selected() >= 0 ? FCustom : FBasic);
}

TColorForm::TCustomColors TColorForm::CustomColors() const {
    TCustomColors out{};
    for (int i = 0; i < TColorDialog::CustomColorCount; ++i)
        out[std::size_t(i)] = FCustom->ColorAt(i);
    return out;
}

TColorDialog::TOpenDialog TColorForm::View() {
    TColorDialog::TOpenDialog v;
    v.Window = Handle();
    TPoint basic = FBasic->ClientToScreen(Point(0, 0));
    TPoint custom = FCustom->ClientToScreen(Point(0, 0));
    for (int i = 0; i < TColorDialog::BasicColorCount; ++i) {
        v.BasicSwatches[std::size_t(i)] = TSwatchGrid::SwatchRect(i);
        OffsetRect(&v.BasicSwatches[std::size_t(i)], basic.x, basic.y);
    }
    for (int i = 0; i < TColorDialog::CustomColorCount; ++i) {
        v.CustomSwatches[std::size_t(i)] = TSwatchGrid::SwatchRect(i);
        OffsetRect(&v.CustomSwatches[std::size_t(i)], custom.x, custom.y);
    }
    v.OkButton = ScreenRectOf(FOk);
    v.CancelButton = ScreenRectOf(FCancel);
    v.DefineButton = ScreenRectOf(FDefine);
    v.MixingPaneOpen = FPaneOpen;
    if (FPaneOpen) {
        v.AddButton = ScreenRectOf(FAdd);
        v.Plane = ScreenRectOf(FColorPlane);
        v.Lightness = ScreenRectOf(FLightness);
        v.Lightness.right = v.Lightness.left + LightnessBarWidth;
    }
    v.Current = FCurrent;
    v.SelectedBasic = FBasic->Selected();
    v.SelectedCustom = FCustom->Selected();
    for (int i = 0; i < FieldCount; ++i)
        v.Fields[std::size_t(i)] = FFields[std::size_t(i)]->Digits();
    v.Mixed = THsl{FColorPlane->Hue(), FColorPlane->Saturation(), FLightness->Lightness()};
    if (auto* focus = TWinControl::FromHandle(GetFocus()); focus && focus->Owner() == this)
        v.Focused = focus->Name();
    return v;
}

void TColorForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    if (FOwnerWindow && IsWindow(FOwnerWindow))
        params.WndParent = FOwnerWindow;
}

// The preview of the current colour, while the mixing pane is open.
void TColorForm::PaintWindow(HDC dc) {
    if (!FPaneOpen)
        return;
    TRect preview = Bounds(PaneLeft, FieldsTop, PreviewWidth, PreviewHeight);
    Frame(dc, preview, clBlack);
    InflateRect(&preview, -1, -1);
    Fill(dc, preview, FCurrent);
}

void TColorForm::ChooseSwatch(TSwatchGrid* grid, TSwatchGrid* other, int index) {
    other->Select(-1, false);
    FCurrent = grid->ColorAt(index);
    FHsl = RgbToHsl(FCurrent);
    ShowMixer();
}

void TColorForm::Mixed(int typedField) {
    FCurrent = HslToRgb(FHsl);
    FBasic->Select(-1, false);
    FCustom->Select(-1, false);
    ShowMixer(typedField);
}

// A value typed into a field: the colour follows, the other fields show it. Red, green and
// blue give the colour; hue, saturation and lightness are kept as typed.
void TColorForm::FieldChanged(TField field, int value) {
    if (field >= fdRed) {
        COLORREF c = Ref(FCurrent);
        int rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        rgb[field - fdRed] = value;
        FCurrent = TColor(RGB(rgb[0], rgb[1], rgb[2]));
        FHsl = RgbToHsl(FCurrent);
        FBasic->Select(-1, false);
        FCustom->Select(-1, false);
        ShowMixer(field);
        return;
    }
    (field == fdHue ? FHsl.Hue : field == fdSaturation ? FHsl.Saturation : FHsl.Lightness) = value;
    Mixed(field);
}

// The mixing pane shows the current colour; a field being typed into keeps its text.
void TColorForm::ShowMixer(int typedField) {
    if (!FPaneOpen)
        return;
    FColorPlane->SetValue(FHsl.Hue, FHsl.Saturation);
    FLightness->SetValue(FHsl);
    COLORREF c = Ref(FCurrent);
    const int values[FieldCount] = {FHsl.Hue,     FHsl.Saturation, FHsl.Lightness,
                                    GetRValue(c), GetGValue(c),    GetBValue(c)};
    for (int i = 0; i < FieldCount; ++i)
        if (i != typedField)
            FFields[std::size_t(i)]->SetValue(values[i]);
    InvalidateRect(Bounds(PaneLeft, FieldsTop, PreviewWidth, PreviewHeight), true);
}

void TColorForm::OpenMixingPane() {
    if (FPaneOpen)
        return;
    FPaneOpen = true;
    SetClientWidth(OpenWidth);
    // Grown to the right; moved left as far as it must to stay on the screen.
    const TRect screen = Screen->DesktopRect();
    if (Left() + Width() > screen.right)
        SetLeft(std::max(screen.left, screen.right - Width()));
    FColorPlane->Show();
    FLightness->Show();
    for (TNumberField* field : FFields)
        field->Show();
    for (TLabel* label : FPaneLabels)
        label->Show();
    FAdd->Show();
    FDefine->SetEnabled(false);
    ShowMixer();
    Invalidate();
    FColorPlane->SetFocus();
}

// Into the selected user's swatch, else the next one in turn.
void TColorForm::AddCustomColor() {
    int slot = FCustom->Selected() >= 0 ? FCustom->Selected() : FNextCustom;
    FCustom->SetColorAt(slot, FCurrent);
    FCustom->Select(slot, false);
    FBasic->Select(-1, false);
    FNextCustom = (slot + 1) % TColorDialog::CustomColorCount;
}

} // namespace colordialog
