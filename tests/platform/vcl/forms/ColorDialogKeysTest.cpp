// The colour dialog from the keyboard: Tab order, the focus frame, access keys, the arrow keys in
// the swatch grids, and the numbers typed into the mixing pane's fields.
#include "ColorDialogFixture.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

using View = TColorDialog::TOpenDialog;

Step Type(unsigned vk, unsigned modifiers = 0) {
    return [vk, modifiers](display::HeadlessBackend& s) { s.TypeKey(vk, modifiers); };
}
Step Tab(bool back = false) {
    return Type(VK_TAB, back ? unsigned(display::ModShift) : 0u);
}
Step Alt(char letter) {
    return Type(unsigned(std::toupper(static_cast<unsigned char>(letter))), display::ModAlt);
}
// Digits as typed, "\b" for Backspace.
std::vector<Step> Typing(const std::string& keys) {
    std::vector<Step> steps;
    for (char c : keys)
        steps.push_back(c == '\b' ? Type(VK_BACK) : Type(unsigned(c)));
    return steps;
}
using ColorDialogKeysTest = ColorDialogFixture;

// ---------------------------------------------------------------------------------------------
// Tab order

struct TabCase {
    const char* Name;
    bool PaneOpen; // opened with Alt+D first, which puts the focus on the colour plane
    bool Back;     // Shift+Tab
    std::vector<std::string> Focus; // where the focus is at first and after each Tab
};

class ColorDialogTabTest : public ColorDialogKeysTest,
                           public ::testing::WithParamInterface<TabCase> {};

const TabCase TabCases[] = {
    {"Closed",
     false,
     false,
     {"BasicColors", "CustomColors", "DefineButton", "OkButton", "CancelButton", "BasicColors"}},
    {"ClosedBack",
     false,
     true,
     {"BasicColors", "CancelButton", "OkButton", "DefineButton", "CustomColors", "BasicColors"}},
    // The disabled "Farben definieren" is passed over.
    {"Open",
     true,
     false,
     {"ColorPlane", "LightnessBar", "HueField", "SaturationField", "LightnessField", "RedField",
      "GreenField", "BlueField", "AddButton", "BasicColors", "CustomColors", "OkButton",
      "CancelButton", "ColorPlane"}},
    {"OpenBack",
     true,
     true,
     {"ColorPlane", "CancelButton", "OkButton", "CustomColors", "BasicColors", "AddButton",
      "BlueField", "GreenField", "RedField", "LightnessField", "SaturationField", "HueField",
      "LightnessBar", "ColorPlane"}},
};

TEST_P(ColorDialogTabTest, MovesTheFocusThroughTheControlsInOrder) {
    const TabCase& c = GetParam();
    std::vector<std::string> seen;
    std::vector<Step> steps;
    if (c.PaneOpen)
        steps.push_back(Alt('d'));
    for (std::size_t i = 0; i < c.Focus.size(); ++i)
        steps.push_back(Inspect([&seen](const View& v) { seen.push_back(v.Focused); },
                                i + 1 < c.Focus.size() ? Tab(c.Back) : Type(VK_ESCAPE)));
    Script(steps);
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(seen, c.Focus);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorDialogTabTest, ::testing::ValuesIn(TabCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each control of the tab list looks different while it has the focus.
TEST_F(ColorDialogKeysTest, TheFocusedControlShowsIt) {
    struct Look {
        std::string Name;
        RECT Bounds{};
        std::vector<raster::Pixel> Focused, Unfocused;
    };
    std::vector<Look> looks;
    auto pixels = [this](const RECT& r) {
        std::vector<raster::Pixel> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(Screen->PixelAt(x, y));
        return out;
    };
    // Seen focused, then after the next Tab seen again without the focus.
    auto look = [&](const View& v) {
        if (!looks.empty())
            looks.back().Unfocused = pixels(looks.back().Bounds);
        Look l;
        l.Name = v.Focused;
        GetWindowRect(GetFocus(), &l.Bounds);
        l.Focused = pixels(l.Bounds);
        looks.push_back(l);
    };
    std::vector<Step> steps{Alt('d')};
    constexpr int Controls = 13;
    for (int i = 0; i < Controls; ++i)
        steps.push_back(Inspect(look, Tab()));
    steps.push_back(Inspect(look, Type(VK_ESCAPE)));
    Script(steps);
    Dialog->Execute();
    ASSERT_EQ(looks.size(), std::size_t(Controls + 1));
    for (int i = 0; i < Controls; ++i) {
        SCOPED_TRACE(looks[std::size_t(i)].Name);
        EXPECT_FALSE(looks[std::size_t(i)].Focused.empty());
        EXPECT_NE(looks[std::size_t(i)].Focused, looks[std::size_t(i)].Unfocused);
    }
}

// ---------------------------------------------------------------------------------------------
// Access keys

struct AccessCase {
    const char* Name;
    std::vector<Step> Before;
    Step Press;
    std::string Focus; // where the focus is afterwards
    bool PaneOpen;
    int SelectedCustom = -1;
};

class ColorDialogAccessKeyTest : public ColorDialogKeysTest,
                                 public ::testing::WithParamInterface<AccessCase> {};

const AccessCase AccessCases[] = {
    {"AltDOpensTheMixingPane", {}, Alt('d'), "ColorPlane", true},
    {"DAloneOutsideAFieldToo", {}, Type('D'), "ColorPlane", true},
    {"AltGGoesToTheBasicColours", {Tab(), Tab()}, Alt('g'), "BasicColors", false},
    {"AltBGoesToTheUsersColours", {}, Alt('b'), "CustomColors", false},
    {"BAloneToo", {}, Type('B'), "CustomColors", false},
    {"AltTGoesToHue", {Alt('d')}, Alt('t'), "HueField", true},
    {"AltSGoesToSaturation", {Alt('d')}, Alt('s'), "SaturationField", true},
    {"AltEGoesToLightness", {Alt('d')}, Alt('e'), "LightnessField", true},
    {"AltRGoesToRed", {Alt('d')}, Alt('r'), "RedField", true},
    {"AltNGoesToGreen", {Alt('d')}, Alt('n'), "GreenField", true},
    {"AltAGoesToBlue", {Alt('d')}, Alt('a'), "BlueField", true},
    {"AltHAddsTheColour", {Alt('d')}, Alt('h'), "ColorPlane", true, 0},
    {"AltRWhileThePaneIsClosedDoesNothing", {}, Alt('r'), "BasicColors", false},
    {"ALetterInAFieldIsTypedNotAnAccessKey", {Alt('d'), Alt('t')}, Type('R'), "HueField", true},
    {"AltDWhileOpenDoesNothing", {Alt('d'), Alt('r')}, Alt('d'), "RedField", true},
    {"AnUnknownLetterDoesNothing", {}, Alt('q'), "BasicColors", false},
};

TEST_P(ColorDialogAccessKeyTest, ActsOnTheLabelledControl) {
    const AccessCase& c = GetParam();
    View after;
    std::vector<Step> steps = c.Before;
    steps.push_back(c.Press);
    steps.push_back(Inspect([&after](const View& v) { after = v; }, Type(VK_ESCAPE)));
    Script(steps);
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(after.Focused, c.Focus);
    EXPECT_EQ(after.MixingPaneOpen, c.PaneOpen);
    EXPECT_EQ(after.SelectedCustom, c.SelectedCustom);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorDialogAccessKeyTest, ::testing::ValuesIn(AccessCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Arrow keys in the swatch grids

enum Grid { Basic, Custom };

struct ArrowCase {
    const char* Name;
    Grid In;  // the grid with the focus
    int From; // the swatch selected at first; -1: none
    unsigned Key;
    int To; // the swatch selected afterwards, in the same grid
};

class ColorDialogArrowTest : public ColorDialogKeysTest,
                             public ::testing::WithParamInterface<ArrowCase> {};

// The basic colours are 6 rows of 8, the user's 2 rows of 8. At an edge the arrow stays: it does
// not wrap to the other end of the row or the column, nor to the next or the previous row.
const ArrowCase ArrowCases[] = {
    {"LeftInTheFirstColumnStays", Basic, 16, VK_LEFT, 16},
    {"LeftInTheFirstCellStays", Basic, 0, VK_LEFT, 0},
    {"LeftInTheUsersFirstColumnStays", Custom, 8, VK_LEFT, 8},
    {"RightInTheLastColumnStays", Basic, 15, VK_RIGHT, 15},
    {"RightInTheLastCellStays", Basic, 47, VK_RIGHT, 47},
    {"RightInTheUsersLastColumnStays", Custom, 7, VK_RIGHT, 7},
    {"UpInTheFirstRowStays", Basic, 3, VK_UP, 3},
    {"UpInTheUsersFirstRowStays", Custom, 5, VK_UP, 5},
    {"DownInTheLastRowStays", Basic, 44, VK_DOWN, 44},
    {"DownInTheUsersLastRowStays", Custom, 15, VK_DOWN, 15},
    // Inside the grid each arrow moves one swatch.
    {"LeftFromTheSecondColumn", Basic, 17, VK_LEFT, 16},
    {"RightToTheLastColumn", Basic, 14, VK_RIGHT, 15},
    {"UpToTheFirstRow", Basic, 11, VK_UP, 3},
    {"DownToTheLastRow", Basic, 36, VK_DOWN, 44},
    {"UpToTheUsersFirstRow", Custom, 9, VK_UP, 1},
    {"DownToTheUsersLastRow", Custom, 6, VK_DOWN, 14},
    // With nothing selected the first arrow, whichever, selects the first swatch.
    {"RightWithNoneSelectedSelectsTheFirst", Basic, -1, VK_RIGHT, 0},
    {"DownWithNoneSelectedSelectsTheFirst", Custom, -1, VK_DOWN, 0},
};

// The user's colours, none of them basic, so that a preset picks one out.
TColor UsersColour(int index) {
    return TColor(RGB(1, 2, 3 + index));
}

TEST_P(ColorDialogArrowTest, MovesTheSelectionAndStopsAtTheEdges) {
    const ArrowCase& c = GetParam();
    for (int i = 0; i < TColorDialog::CustomColorCount; ++i)
        Dialog->SetCustomColor(i, UsersColour(i));
    // The dialog opens with the focus on the grid that holds its preset, else on the basic ones.
    const auto& basic = TColorDialog::BasicColors();
    const TColor none = TColor(RGB(1, 1, 1));
    Dialog->SetColor(c.From < 0      ? none
                     : c.In == Basic ? basic[std::size_t(c.From)]
                                     : UsersColour(c.From));
    std::vector<Step> steps;
    if (c.In == Custom && c.From < 0)
        steps.push_back(Tab());
    steps.push_back(Type(c.Key));
    View after;
    steps.push_back(Inspect([&after](const View& v) { after = v; }, Type(VK_RETURN)));
    Script(steps);
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ(after.Focused, c.In == Basic ? "BasicColors" : "CustomColors");
    EXPECT_EQ(c.In == Basic ? after.SelectedBasic : after.SelectedCustom, c.To);
    EXPECT_EQ(c.In == Basic ? after.SelectedCustom : after.SelectedBasic, -1);
    EXPECT_EQ(Dialog->Color(), c.In == Basic ? basic[std::size_t(c.To)] : UsersColour(c.To))
        << "the selected swatch is chosen";
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorDialogArrowTest, ::testing::ValuesIn(ArrowCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Typed values

struct Entry {
    char Field; // the access key of its label
    std::string Keys;
};

struct TypedCase {
    const char* Name;
    std::vector<Entry> Entries;
    THsl Hsl;   // what the hue, saturation and lightness fields and the pane show at the end
    TColor Rgb; // the colour chosen, also shown by the red, green and blue fields
};

class ColorDialogTypedTest : public ColorDialogKeysTest,
                             public ::testing::WithParamInterface<TypedCase> {};

// From the preset black; each field is left for the basic colours (Alt+G) at the end.
const TypedCase TypedCases[] = {
    {"Red", {{'r', "200"}}, {0, 240, 94}, TColor(RGB(200, 0, 0))},
    {"RedCutWhenLeft", {{'r', "300"}}, {0, 240, 120}, TColor(RGB(255, 0, 0))},
    {"GreenCut", {{'n', "999"}}, {80, 240, 120}, TColor(RGB(0, 255, 0))},
    {"TypingReplacesTheTextOfAFieldEntered",
     {{'r', "255"}, {'n', ""}, {'r', "17"}},
     {0, 240, 8},
     TColor(RGB(17, 0, 0))},
    {"BackspaceTakesTheLastDigit", {{'a', "12\b5"}}, {160, 240, 7}, TColor(RGB(0, 0, 15))},
    {"AnEmptyFieldIsZero", {{'r', "200"}, {'n', ""}, {'r', "\b"}}, {0, 0, 0}, TColor(RGB(0, 0, 0))},
    {"AFourthDigitIsRefused", {{'a', "1234"}}, {160, 240, 58}, TColor(RGB(0, 0, 123))},
    {"HueSaturationLightness",
     {{'s', "240"}, {'e', "120"}, {'t', "80"}},
     {80, 240, 120},
     TColor(RGB(0, 255, 0))},
    {"HueCut",
     {{'s', "240"}, {'e', "120"}, {'t', "240"}},
     {239, 240, 120},
     HslToRgb(THsl{239, 240, 120})},
    {"SaturationAndLightnessCut",
     {{'s', "999"}, {'e', "241"}},
     {0, 240, 240},
     TColor(RGB(255, 255, 255))},
    {"ZeroesLeadingAreDropped", {{'e', "007"}}, {0, 0, 7}, HslToRgb(THsl{0, 0, 7})},
};

TEST_P(ColorDialogTypedTest, SetsTheColourAndIsCutToItsRange) {
    const TypedCase& c = GetParam();
    View after;
    std::vector<Step> steps{Alt('d')};
    for (const Entry& e : c.Entries) {
        steps.push_back(Alt(e.Field));
        for (Step& s : Typing(e.Keys))
            steps.push_back(s);
    }
    steps.push_back(Alt('g'));
    steps.push_back(Inspect([&after](const View& v) { after = v; }, Type(VK_RETURN)));
    Script(steps);
    ASSERT_TRUE(Dialog->Execute());
    COLORREF rgb = COLORREF(c.Rgb);
    const std::array<std::string, 6> fields = {
        std::to_string(c.Hsl.Hue),       std::to_string(c.Hsl.Saturation),
        std::to_string(c.Hsl.Lightness), std::to_string(GetRValue(rgb)),
        std::to_string(GetGValue(rgb)),  std::to_string(GetBValue(rgb))};
    EXPECT_EQ(after.Fields, fields);
    EXPECT_EQ(after.Current, c.Rgb);
    EXPECT_EQ(after.Mixed.Hue, c.Hsl.Hue) << "the colour plane follows";
    EXPECT_EQ(after.Mixed.Saturation, c.Hsl.Saturation);
    EXPECT_EQ(after.Mixed.Lightness, c.Hsl.Lightness) << "the lightness bar follows";
    EXPECT_EQ(Dialog->Color(), c.Rgb);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorDialogTypedTest, ::testing::ValuesIn(TypedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Out of range, the value counts cut at once; the text is cut when the field is left.
TEST_F(ColorDialogKeysTest, AValueOutOfRangeShowsAsTypedUntilTheFieldIsLeft) {
    View typing, left;
    std::vector<Step> steps{Alt('d'), Alt('r')};
    for (Step& s : Typing("300"))
        steps.push_back(s);
    steps.push_back(Inspect([&typing](const View& v) { typing = v; }, Tab()));
    steps.push_back(Inspect([&left](const View& v) { left = v; }, Type(VK_ESCAPE)));
    Script(steps);
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(typing.Fields[3], "300");
    EXPECT_EQ(typing.Current, TColor(RGB(255, 0, 0)));
    EXPECT_EQ(left.Fields[3], "255");
    EXPECT_EQ(left.Focused, "GreenField");
}

// Enter in a field confirms with what it holds.
TEST_F(ColorDialogKeysTest, EnterInAFieldChoosesTheTypedColour) {
    std::vector<Step> steps{Alt('d'), Alt('a')};
    for (Step& s : Typing("128"))
        steps.push_back(s);
    steps.push_back(Type(VK_RETURN));
    Script(steps);
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ(Dialog->Color(), TColor(RGB(0, 0, 128)));
}

} // namespace
