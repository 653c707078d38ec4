#pragma once
// Where the colour dialog's controls sit in its client area, and their sizes.
namespace colordialog {

constexpr int Columns = 8;
constexpr int CellWidth = 26;
constexpr int CellHeight = 22;
constexpr int SwatchInset = 3;
constexpr int Edge = 8;
constexpr int BasicLabelTop = 6;
constexpr int BasicTop = 24;
constexpr int CustomLabelTop = 162;
constexpr int CustomTop = 180;
constexpr int DefineTop = 232;
constexpr int ButtonsTop = 265;
constexpr int ButtonHeight = 25;
constexpr int GridWidth = Columns * CellWidth;
constexpr int ClosedWidth = Edge + GridWidth + Edge;
constexpr int DialogHeight = ButtonsTop + ButtonHeight + Edge;
constexpr int PaneLeft = ClosedWidth;
constexpr int PlaneWidth = 180;
constexpr int PlaneHeight = 150;
constexpr int LightnessLeft = PaneLeft + PlaneWidth + 6;
constexpr int LightnessWidth = 24;
constexpr int LightnessBarWidth = 14;
constexpr int OpenWidth = LightnessLeft + LightnessWidth + Edge;
// Below the colour plane: the preview, then two columns of labelled number fields (hue, saturation,
// lightness; red, green, blue).
constexpr int FieldsTop = 180;
constexpr int FieldHeight = 20;
constexpr int FieldPitch = 22;
constexpr int FieldWidth = 30;
constexpr int PreviewWidth = 44;
constexpr int PreviewHeight = 2 * FieldPitch + FieldHeight;
constexpr int FirstColumnLeft = PaneLeft + PreviewWidth + 6;
constexpr int FirstLabelWidth = 50;
constexpr int SecondColumnLeft = FirstColumnLeft + FirstLabelWidth + FieldWidth + 8;
constexpr int SecondLabelWidth = 36;
constexpr int LabelDrop = 3; // a label's text sits level with its field's digits

} // namespace colordialog
