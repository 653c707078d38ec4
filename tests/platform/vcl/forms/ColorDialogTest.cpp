// The colour dialog: its preset, choosing through its own controls, confirming and cancelling,
// the mixing pane and the user's colours.
#include "ColorDialogFixture.h"

#include <algorithm>
#include <memory>

namespace {

using display::Button;

// Position of a colour in the dialog's basic palette, or -1 when it is not there. ClickBasic turns
// the result into a size_t, so -1 becomes an index far past the end and at() rejects it instead of
// clicking some other swatch.
int BasicIndex(TColor color) {
    const auto& basic = TColorDialog::BasicColors();
    auto it = std::find(basic.begin(), basic.end(), color);
    return it == basic.end() ? -1 : int(it - basic.begin());
}

// The swatch is looked up inside the lambda, not when the step is built: scripts are put together
// before Execute has opened a dialog, and those in CloseCases before any test runs. The same holds
// for the two button steps below.
Step ClickBasic(TColor color) {
    return Later([color] {
        return ClickAt(Centre(Open().BasicSwatches.at(std::size_t(BasicIndex(color)))));
    });
}
Step ClickOk() {
    return Later([] { return ClickAt(Centre(Open().OkButton)); });
}
Step ClickCancel() {
    return Later([] { return ClickAt(Centre(Open().CancelButton)); });
}
using ColorDialogTest = ColorDialogFixture;

TEST(ColorDialogPaletteTest, HoldsThePureAndGreyColours) {
    // The tests below use several of these colours as indexes through BasicIndex, so a colour
    // missing from the palette would break more than this check.
    for (TColor c : {clRed, clLime, clBlue, clYellow, clGreen, clWhite, clBlack, clGray, clSilver})
        EXPECT_GE(BasicIndex(c), 0) << std::hex << c;
    const auto& basic = TColorDialog::BasicColors();
    std::vector<TColor> sorted(basic.begin(), basic.end());
    // Sorting brings equal values side by side, where adjacent_find sees them. It works on a copy
    // because BasicIndex depends on the palette's own order; a repeated colour would make it
    // report only the first position.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "no colour twice";
}

TEST_F(ColorDialogTest, OpensCentredInGermanOnBlackThenOnTheLastChoice) {
    EXPECT_EQ(Dialog->Color(), clBlack);
    // Shows that the inspection ran; without it the expectations inside the lambda could be
    // skipped unnoticed.
    bool checked = false;
    // The script has to be in place before Execute, which returns only once the dialog has closed.
    // Inspect runs its check first and then the step given as its second argument, here the click
    // on red.
    Script({Inspect(
                [&](const TColorDialog::TOpenDialog& v) {
                    checked = true;
                    char caption[32] = {};
                    GetWindowText(v.Window, caption, sizeof caption);
                    EXPECT_STREQ(caption, "Farbe");
                    RECT r;
                    GetWindowRect(v.Window, &r);
                    // One pixel of slack covers the halving of odd sizes: a dialog 401 wide on a
                    // screen of 640 starts at 119 and ends at 520, and its middle comes out as 319
                    // instead of 320.
                    EXPECT_LE(std::abs((r.left + r.right) / 2 - ScreenWidth / 2), 1);
                    EXPECT_LE(std::abs((r.top + r.bottom) / 2 - ScreenHeight / 2), 1);
                    EXPECT_EQ(v.SelectedBasic, BasicIndex(clBlack));
                    EXPECT_EQ(v.Current, clBlack);
                    EXPECT_FALSE(v.MixingPaneOpen);
                    // The swatch shows its colour.
                    POINT c = Centre(v.BasicSwatches[std::size_t(BasicIndex(clRed))]);
                    EXPECT_EQ(PixelAt(c.x, c.y), clRed);
                },
                ClickBasic(clRed)),
            ClickOk()});
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_TRUE(checked);
    EXPECT_EQ(Dialog->Color(), clRed);
    EXPECT_EQ(TColorDialog::OpenDialog(), std::nullopt);

    // Starts at a value no palette colour has, so the comparison below also fails if the
    // inspection never runs.
    int selected = -1;
    Script({Inspect([&](const TColorDialog::TOpenDialog& v) { selected = v.SelectedBasic; },
                    Key(VK_ESCAPE))});
    // Second run on the same object: it opens on the red stored by the first, and Escape leaves
    // that colour alone.
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(selected, BasicIndex(clRed));
    EXPECT_EQ(Dialog->Color(), clRed);
}

// One way to end the dialog. The last of the steps has to close it, since Execute would not return
// otherwise.
struct CloseCase {
    const char* Name;
    std::vector<Step> Steps;
    // The result expected from Execute; when false, the preset must survive whatever was clicked
    // before.
    bool Confirmed;
    TColor Expected; // starting from clBlack
};

class ColorDialogCloseTest : public ColorDialogTest,
                             public ::testing::WithParamInterface<CloseCase> {};

// The swatches lie in rows of eight, so Up takes 8 from the index and Left takes 1. In the edge
// case black ends its row, so Right does nothing; the first Down adds 8 and reaches the last row,
// and the second Down does nothing. A selection that wrapped round would end on another colour.
const CloseCase CloseCases[] = {
    {"SwatchThenOk", {ClickBasic(clBlue), ClickOk()}, true, clBlue},
    {"SwatchThenEnter", {ClickBasic(clYellow), Key(VK_RETURN)}, true, clYellow},
    {"EnterAtOnceKeepsThePreset", {Key(VK_RETURN)}, true, clBlack},
    {"SwatchThenCancel", {ClickBasic(clBlue), ClickCancel()}, false, clBlack},
    {"SwatchThenEscape", {ClickBasic(clBlue), Key(VK_ESCAPE)}, false, clBlack},
    {"ArrowKeysMoveTheSelection",
     {Key(VK_UP), Key(VK_LEFT), Key(VK_RETURN)},
     true,
     TColorDialog::BasicColors()[BasicIndex(clBlack) - 8 - 1]},
    {"ArrowsStopAtTheEdges",
     {Key(VK_RIGHT), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)},
     true,
     TColorDialog::BasicColors()[BasicIndex(clBlack) + 8]},
    {"CloseBoxCancels",
     {ClickBasic(clBlue), Later([] {
          // Posting only queues the message, so the dialog handles it in its own message loop
          // after this step has returned.
          return Step(
              [](display::HeadlessBackend&) { PostMessage(Open().Window, WM_CLOSE, 0, 0); });
      })},
     false,
     clBlack},
};

TEST_P(ColorDialogCloseTest, ReturnsAndStores) {
    Script(GetParam().Steps);
    EXPECT_EQ(Dialog->Execute(), GetParam().Confirmed);
    EXPECT_EQ(Dialog->Color(), GetParam().Expected);
    // Holds for confirmed and cancelled runs alike: no dialog may be left registered as open.
    EXPECT_EQ(TColorDialog::OpenDialog(), std::nullopt);
}

// The name becomes part of the test's name, so it must be unique among the cases and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, ColorDialogCloseTest, ::testing::ValuesIn(CloseCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ColorDialogTest, PresetWithASystemColourSelectsItsRgbSwatch) {
    // A system colour is a reference into the colour scheme, not an RGB value, so it equals no
    // palette entry until the dialog has resolved it.
    Dialog->SetColor(clBtnFace); // C0C0C0 in the platform's scheme
    int selected = -1;
    Script({Inspect([&](const TColorDialog::TOpenDialog& v) { selected = v.SelectedBasic; },
                    Key(VK_RETURN))});
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(selected, BasicIndex(clSilver));
    EXPECT_EQ(Dialog->Color(), clSilver) << "stored as RGB";
}

TEST_F(ColorDialogTest, BesideDocksItCentresAndGrowsOnTheScreen) {
    // Docks at the left and top edges: the screen begins left of and above (0, 0), the work
    // area's corner, and ends 40 pixels before the platform's 640.
    constexpr int Left = -40, Top = -30;
    // With this origin the screen runs from x = -40 to 600, and its middle lies at -40 + 320 = 280
    // rather than 320.
    Screen->SetScreenOrigin({Left, Top});
    RECT closed{}, open{};
    // The first inspection measures the narrow dialog and then opens the mixing pane; the second
    // measures the widened one before Escape closes it.
    Script({Inspect([&](const TColorDialog::TOpenDialog& v) { GetWindowRect(v.Window, &closed); },
                    Later([] { return ClickAt(Centre(Open().DefineButton)); })),
            Inspect([&](const TColorDialog::TOpenDialog& v) { GetWindowRect(v.Window, &open); },
                    Key(VK_ESCAPE))});
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_LE(std::abs((closed.left + closed.right) / 2 - (Left + ScreenWidth / 2)), 1);
    EXPECT_LE(std::abs((closed.top + closed.bottom) / 2 - (Top + ScreenHeight / 2)), 1);
    EXPECT_GT(open.right - open.left, closed.right - closed.left) << "the mixing pane opened";
    // The limit is 600 here, so a dialog held back only at the screen's width of 640 would run
    // over the edge.
    EXPECT_LE(open.right, Left + ScreenWidth);
    EXPECT_GE(open.left, Left);
}

TEST_F(ColorDialogTest, MixedColourIsAddedToTheUsersColoursAndChosen) {
    // All slots start white, which lets the check of slot 1 further down show that adding filled a
    // single slot.
    for (int i = 0; i < TColorDialog::CustomColorCount; ++i)
        EXPECT_EQ(Dialog->CustomColor(i), clWhite);
    TColor mixed = clBlack;
    // The order matters: the plane, the lightness bar and the Add button are used only after
    // Define has opened the pane, and the mixed colour is recorded before Add so that the two can
    // be compared.
    Script({
        Later([] { return ClickAt(Centre(Open().DefineButton)); }),
        Inspect(
            [](const TColorDialog::TOpenDialog& v) {
                EXPECT_TRUE(v.MixingPaneOpen);
                // The next step clicks inside this rectangle, so it must have an area.
                EXPECT_FALSE(IsRectEmpty(&v.Plane));
                RECT r;
                GetWindowRect(v.Window, &r);
                EXPECT_LE(r.right, ScreenWidth) << "the wider dialog stays on the screen";
                EXPECT_GE(r.left, 0);
            },
            // A third across the colour plane, near its top: a saturated green.
            Later([] {
                RECT s = Open().Plane;
                return ClickAt(POINT{s.left + (s.right - s.left) / 3, s.top + 2});
            })),
        // The preset black has no lightness: half way up the bar gives the pure hue.
        Later([] {
            RECT l = Open().Lightness;
            return ClickAt(POINT{(l.left + l.right) / 2, (l.top + l.bottom) / 2});
        }),
        Inspect([&](const TColorDialog::TOpenDialog& v) { mixed = v.Current; },
                Later([] { return ClickAt(Centre(Open().AddButton)); })),
        Inspect(
            [&](const TColorDialog::TOpenDialog& v) {
                EXPECT_EQ(v.SelectedCustom, 0);
                EXPECT_EQ(v.Current, mixed) << "adding keeps the colour";
                POINT c = Centre(v.CustomSwatches[0]);
                EXPECT_EQ(PixelAt(c.x, c.y), mixed);
            },
            ClickOk()),
    });
    EXPECT_TRUE(Dialog->Execute());
    THsl hsl = RgbToHsl(mixed);
    // A third of the way across a hue scale of 240 steps is 80; the tolerance absorbs the rounding
    // to whole pixels and colour values.
    EXPECT_NEAR(hsl.Hue, 80, 2) << "green";
    EXPECT_GT(hsl.Saturation, 230);
    EXPECT_EQ(Dialog->Color(), mixed);
    EXPECT_EQ(Dialog->CustomColor(0), mixed);
    EXPECT_EQ(Dialog->CustomColor(1), clWhite);

    // The next run shows the user's colour and opens on it.
    int selectedCustom = -1;
    // Black differs from the mixed green, so this too fails if the inspection does not run.
    TColor shown = clBlack;
    Script({Inspect(
        [&](const TColorDialog::TOpenDialog& v) {
            selectedCustom = v.SelectedCustom;
            POINT c = Centre(v.CustomSwatches[0]);
            shown = PixelAt(c.x, c.y);
        },
        ClickCancel())});
    // Cancelling this run does not take back the colour added in the confirmed one.
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(selectedCustom, 0);
    EXPECT_EQ(shown, mixed);
}

TEST_F(ColorDialogTest, CancelKeepsTheUsersColours) {
    // Add is clicked with the preset black still current, so a slot kept despite Escape would show
    // black instead of white.
    Script({Later([] { return ClickAt(Centre(Open().DefineButton)); }),
            Later([] { return ClickAt(Centre(Open().AddButton)); }), Key(VK_ESCAPE)});
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(Dialog->CustomColor(0), clWhite);
    // Valid slots run from 0 to CustomColorCount - 1; the first index past them must throw.
    EXPECT_THROW(Dialog->CustomColor(TColorDialog::CustomColorCount), EListError);
}

TEST_F(ColorDialogTest, TheOtherWindowsTakeNoInputMeanwhile) {
    // Starts as true, the opposite of what is expected while the dialog is open.
    bool formEnabled = true;
    Script({Inspect(
        [&](const TColorDialog::TOpenDialog&) { formEnabled = IsWindowEnabled(Form->Handle()); },
        Key(VK_ESCAPE))});
    Dialog->Execute();
    EXPECT_FALSE(formEnabled);
    // The form must be usable again once Execute has returned, also after a cancel.
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
}

TEST_F(ColorDialogTest, StaysAboveTheTopmostWindowThatOpenedIt) {
    // Owned by Application, which frees it; the test does not.
    auto* top = new TForm(Application);
    top->SetBorderStyle(bsNone);
    top->SetFormStyle(fsStayOnTop);
    top->SetBounds(500, 380, 100, 60);
    top->Show();
    // Makes the topmost form the active window, and so the one the dialog opens from; pumping lets
    // the activation take effect first.
    SetActiveWindow(top->Handle());
    win::PumpPending();
    std::vector<display::SurfaceId> order;
    display::SurfaceId dialog = 0;
    Script({Inspect(
        [&](const TColorDialog::TOpenDialog& v) {
            // Copied while the dialog is open, because the order is examined only after Execute
            // has closed it.
            order = Screen->StackingOrder();
            dialog = win::SurfaceOf(v.Window);
        },
        Key(VK_ESCAPE))});
    Dialog->Execute();
    auto formAt = std::find(order.begin(), order.end(), win::SurfaceOf(top->Handle()));
    ASSERT_NE(formAt, order.end());
    auto dialogAt = std::find(order.begin(), order.end(), dialog);
    // Needed before the comparison: a dialog missing from the list would give end(), which is
    // greater than formAt and would pass.
    ASSERT_NE(dialogAt, order.end());
    // The list runs from bottom to top, so a later position means further in front.
    EXPECT_GT(dialogAt, formAt);
}

} // namespace
