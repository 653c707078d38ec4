// Bitmap buttons: placement of picture and caption, the kinds, the look, what presses them and
// how a press ends a modal loop.
#include "tests/support/InteractiveFixture.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/forms/BitBtn.h"
#include "platform/vcl/streaming/FormReader.h"
#include "platform/vcl/streaming/FormWriter.h"

#include <memory>

namespace {

using display::Button;

// ---------------------------------------------------------------------------------------------
// Placement

struct LayoutCase {
    // Also the name of the generated test. GoogleTest accepts only letters and digits there, and
    // two cases must not share one.
    const char* Name;
    TButtonLayout Layout;
    // Distance from the edge the glyph is counted from, or -1 to have the content centred.
    int Margin;
    // Gap between glyph and caption. With -1 the free space is shared out: beside a fixed margin
    // of 2 the glyph ends at 18, 82 pixels remain, and a caption of 20 starts at 18 + 31 = 49.
    int Spacing;
    TPoint Glyph;
    TPoint Text;
    int GlyphLeft; // expected, along the layout's direction
    int TextLeft;
};

// A client 100 wide and 20 high, a 16 x 16 picture and a 20 x 10 caption unless a case says.
const LayoutCase LayoutCases[] = {
    {"BothCentredLeaveThreeEqualGaps", blGlyphLeft, -1, -1, {16, 16}, {20, 10}, 21, 58},
    {"CentredTogetherWithFixedSpacing", blGlyphLeft, -1, 4, {16, 16}, {20, 10}, 30, 50},
    {"FixedMarginCentresCaptionBesideGlyph", blGlyphLeft, 2, -1, {16, 16}, {20, 10}, 2, 49},
    {"FixedMarginAndSpacing", blGlyphLeft, 2, 4, {16, 16}, {20, 10}, 2, 22},
    {"NoGlyphCentresTheCaption", blGlyphLeft, -1, -1, {0, 0}, {20, 10}, 40, 40},
    {"NoGlyphWithSpacingStillCentres", blGlyphLeft, -1, 4, {0, 0}, {20, 10}, 40, 40},
    {"NoCaptionCentresTheGlyph", blGlyphLeft, -1, -1, {16, 16}, {0, 0}, 42, 58},
    {"GlyphRightCountsFromTheRightEdge", blGlyphRight, 2, 4, {16, 16}, {20, 10}, 82, 58},
};

class ButtonLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Checks both axes. Along the layout the table gives the offsets: with margin and spacing both -1,
// 100 - 16 - 20 leaves 64, a third of that is 21, so the glyph starts at 21 and the caption at 21
// + 16 + 21 = 58. Across it, each part is centred by itself.
TEST_P(ButtonLayoutTest, PlacesGlyphAndCaption) {
    const LayoutCase& c = GetParam();
    // The client starts at (10, 30) instead of the origin, so a placement that forgets to add the
    // client's corner fails.
    TButtonPlacement p =
        CalcButtonLayout(Rect(10, 30, 110, 50), c.Glyph, c.Text, c.Layout, c.Margin, c.Spacing);
    // Without a glyph the rectangle must be empty and GlyphLeft is not compared; the 40 in those
    // rows has no effect.
    if (c.Glyph.x > 0) {
        EXPECT_EQ(p.Glyph.left, 10 + c.GlyphLeft);
        EXPECT_EQ(p.Glyph.right - p.Glyph.left, c.Glyph.x);
        EXPECT_EQ(p.Glyph.top, 30 + (20 - c.Glyph.y) / 2) << "centred across";
    } else {
        EXPECT_TRUE(IsRectEmpty(&p.Glyph));
    }
    EXPECT_EQ(p.Caption.left, 10 + c.TextLeft);
    EXPECT_EQ(p.Caption.right - p.Caption.left, c.Text.x);
    // A caption 10 high in a client 20 high starts 5 down, at 35; an empty caption collapses to
    // the middle line, at 40.
    EXPECT_EQ(p.Caption.top, 30 + (20 - c.Text.y) / 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonLayoutTest, ::testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// With the glyph on top, margin and spacing count downwards, and each part is centred across the
// width of 40: (40 - 16) / 2 = 12 for the glyph and (40 - 20) / 2 = 10 for the caption.
TEST(ButtonLayoutVerticalTest, GlyphTopStacksAlongTheHeight) {
    TButtonPlacement p =
        CalcButtonLayout(Rect(0, 0, 40, 60), Point(16, 16), Point(20, 10), blGlyphTop, 4, 6);
    EXPECT_EQ(p.Glyph.top, 4);
    EXPECT_EQ(p.Caption.top, 4 + 16 + 6);
    EXPECT_EQ(p.Glyph.left, 12);
    EXPECT_EQ(p.Caption.left, 10);
}

// ---------------------------------------------------------------------------------------------
// A button on the shown form

class BitBtnTest : public InteractiveFixture {
protected:
    // The base class must be set up first, because the button takes Form as owner and parent. The
    // form is not shown here: each test finishes its settings and then calls ShowForm or ShowModal
    // if it needs the window.
    void SetUp() override {
        InteractiveFixture::SetUp();
        Btn = new TBitBtn(Form);
        Btn->SetParent(Form);
        Btn->SetBounds(ButtonAt.x, ButtonAt.y, 67, 27);
        // Counts into the fixture's Clicks. A test that assigns its own OnClick replaces this
        // handler and has to count for itself.
        Btn->OnClick = TNotifyEvent::Lambda([this](TObject*) { ++Clicks; });
    }

    // A screen point of the button, from its client point.
    static POINT OnButton(int x, int y) { return POINT{ButtonAt.x + x, ButtonAt.y + y}; }
    POINT ButtonCentre() const { return OnButton(Btn->Width() / 2, Btn->Height() / 2); }

    // OnButton adds only this position to a client point, so its results are screen points only
    // while the form's client area starts at the screen's origin. Inside() repeats these numbers
    // and must change along with them.
    static constexpr POINT ButtonAt{40, 30};
    TBitBtn* Btn = nullptr;
    int Clicks = 0;
};

TEST_F(BitBtnTest, KindOkIsTheDefaultButtonWithItsCaptionAndResult) {
    EXPECT_EQ(Btn->Kind(), bkCustom);
    EXPECT_FALSE(Btn->Default());
    EXPECT_EQ(Btn->ModalResult(), mrNone);
    Btn->SetKind(bkOK);
    EXPECT_EQ(Btn->Caption(), "OK");
    EXPECT_TRUE(Btn->Default());
    EXPECT_EQ(Btn->ModalResult(), mrOk);
    // Going from one kind to another must also take back what the first one set: the button stops
    // being the default when it becomes the Cancel button.
    Btn->SetKind(bkCancel);
    EXPECT_EQ(Btn->Caption(), "Abbrechen");
    EXPECT_TRUE(Btn->Cancel());
    EXPECT_FALSE(Btn->Default());
    EXPECT_EQ(Btn->ModalResult(), mrCancel);
}

TEST_F(BitBtnTest, OkGlyphIsAGreenTickAtTheMarginAndTheCaptionSitsBesideIt) {
    Btn->SetKind(bkOK);
    Btn->SetMargin(2);
    Btn->SetSpacing(-1);
    ShowForm();
    // The rectangles are in the button's own client coordinates; OnButton turns them into screen
    // points for PixelAt.
    TButtonPlacement p = Btn->Placement();
    // Inside the frame and bevel (4 pixels), then the margin.
    EXPECT_EQ(p.Glyph.left, 4 + 2);
    EXPECT_EQ(p.Glyph.right - p.Glyph.left, TBitBtn::KindGlyphSize);
    EXPECT_GT(p.Caption.left, p.Glyph.right);
    // Centred in the space right of the glyph.
    int leftGap = p.Caption.left - p.Glyph.right;
    int rightGap = (Btn->Width() - 4) - p.Caption.right;
    // When the free space is an odd number of pixels the two gaps cannot be equal, so a difference
    // of one is allowed.
    EXPECT_LE(std::abs(leftGap - rightGap), 1);

    // The tick's first stroke runs down-right from (2, 7), three pixels thick.
    POINT tick = OnButton(p.Glyph.left + 4, p.Glyph.top + 10);
    EXPECT_EQ(PixelAt(tick.x, tick.y), clGreen);
    // The caption is drawn in the font's colour somewhere in its extent.
    bool ink = false;
    // Which pixels the letters cover depends on the font, so the whole extent is searched and both
    // loops stop at the first black pixel.
    for (int y = p.Caption.top; y < p.Caption.bottom && !ink; ++y)
        for (int x = p.Caption.left; x < p.Caption.right && !ink; ++x)
            ink = PixelAt(OnButton(x, y).x, OnButton(x, y).y) == clBlack;
    EXPECT_TRUE(ink);
}

// Reads single pixels along the diagonal from the top left corner. At rest pixel 0 is frame and
// pixels 1 and 2 are bevel; as the default button the frame takes 0 and 1, which pushes the bevel
// in to start at 2.
TEST_F(BitBtnTest, FrameBevelAndThePressedLook) {
    ShowForm();
    TColor highlight = ColorToRGB(clBtnHighlight);
    TColor shadow = ColorToRGB(clBtnShadow);
    POINT corner = OnButton(0, 0);
    EXPECT_EQ(PixelAt(corner.x, corner.y), clBlack) << "black frame";
    EXPECT_EQ(PixelAt(corner.x + 1, corner.y + 1), highlight) << "raised bevel, one frame";
    EXPECT_EQ(PixelAt(corner.x + 2, corner.y + 2), highlight);
    POINT far = OnButton(Btn->Width() - 2, Btn->Height() - 2);
    EXPECT_EQ(PixelAt(far.x, far.y), shadow);

    Btn->SetDefault(true);
    // The new look reaches the screen only once the waiting messages are handled, so every change
    // is followed by a pump before pixels are read.
    win::PumpPending();
    EXPECT_EQ(PixelAt(corner.x + 1, corner.y + 1), clBlack) << "the default button's thick frame";
    EXPECT_EQ(PixelAt(corner.x + 2, corner.y + 2), highlight);

    // Held down: the bevel sinks.
    Screen->MovePointer(ButtonCentre().x, ButtonCentre().y);
    Screen->PressButton(Button::Left);
    win::PumpPending();
    EXPECT_TRUE(Btn->Down());
    // The button is still the default one, so the same pixel that was highlight before the press
    // is now shadow, and the face begins right behind it at 3.
    EXPECT_EQ(PixelAt(corner.x + 2, corner.y + 2), shadow);
    EXPECT_EQ(PixelAt(corner.x + 3, corner.y + 3), ColorToRGB(clBtnFace));
    Screen->ReleaseButton(Button::Left);
    win::PumpPending();
    EXPECT_FALSE(Btn->Down());
    EXPECT_EQ(Clicks, 1);
}

TEST_F(BitBtnTest, OwnGlyphShowsTheButtonThroughItsBottomLeftColour) {
    constexpr TColor Key = clFuchsia;
    TBitmap glyph;
    glyph.SetSize(8, 8);
    glyph.Canvas()->Brush()->SetColor(Key);
    glyph.Canvas()->FillRect(Rect(0, 0, 8, 8));
    glyph.Canvas()->Brush()->SetColor(clRed);
    // Right and bottom are exclusive, so the red square covers only pixels 3 and 4 each way and
    // all corners keep the key colour.
    glyph.Canvas()->FillRect(Rect(3, 3, 5, 5));
    Btn->SetGlyph(&glyph);
    Btn->SetCaption("");
    ShowForm();
    TButtonPlacement p = Btn->Placement();
    // Stops the test on failure, since the pixel positions below count on a picture drawn at its
    // own size of 8.
    ASSERT_EQ(p.Glyph.right - p.Glyph.left, 8);
    POINT origin = OnButton(p.Glyph.left, p.Glyph.top);
    EXPECT_EQ(PixelAt(origin.x, origin.y), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelAt(origin.x + 7, origin.y + 7), ColorToRGB(clBtnFace));
    EXPECT_EQ(PixelAt(origin.x + 3, origin.y + 3), clRed);
    // Disabled, the picture is drawn in the shadow colour.
    Btn->SetEnabled(false);
    win::PumpPending();
    EXPECT_EQ(PixelAt(origin.x + 3, origin.y + 3), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(origin.x, origin.y), ColorToRGB(clBtnFace));
}

TEST_F(BitBtnTest, FocusFrameSurroundsTheCaption) {
    Btn->SetCaption("Weiter");
    ShowForm();
    TButtonPlacement p = Btn->Placement();
    TColor face = ColorToRGB(clBtnFace);
    // The row just above the caption: plain face without the focus, dotted with it.
    auto marked = [&] {
        // Counts the pixels that differ from the face. The frame is dotted, so the checks ask only
        // for none or some, not for an exact number.
        int count = 0;
        for (int x = p.Caption.left; x < p.Caption.right; ++x)
            count +=
                PixelAt(OnButton(x, p.Caption.top - 1).x, OnButton(x, p.Caption.top - 1).y) != face;
        return count;
    };
    EXPECT_EQ(marked(), 0);
    Btn->SetFocus();
    win::PumpPending();
    EXPECT_GT(marked(), 0);
    // Gives the focus to the form's own window, so the button loses it without another control
    // having to take it.
    SetFocus(Form->Handle());
    win::PumpPending();
    EXPECT_EQ(marked(), 0);
}

TEST_F(BitBtnTest, PressedContentMovesOnePixel) {
    Btn->SetKind(bkOK);
    ShowForm();
    TButtonPlacement p = Btn->Placement();
    // The rising stroke: at the glyph's column 10 it covers rows 7 to 9 at rest; shifted one
    // pixel right and down it covers rows 9 to 11 there.
    POINT top = OnButton(p.Glyph.left + 10, p.Glyph.top + 7);
    // Rows 7 and 11 are each green in just one of the two states. Row 9 is covered in both and
    // would prove nothing.
    POINT low = OnButton(p.Glyph.left + 10, p.Glyph.top + 11);
    EXPECT_EQ(PixelAt(top.x, top.y), clGreen);
    EXPECT_NE(PixelAt(low.x, low.y), clGreen);
    Screen->MovePointer(ButtonCentre().x, ButtonCentre().y);
    Screen->PressButton(Button::Left);
    win::PumpPending();
    EXPECT_NE(PixelAt(top.x, top.y), clGreen);
    EXPECT_EQ(PixelAt(low.x, low.y), clGreen);
    Screen->ReleaseButton(Button::Left);
    win::PumpPending();
}

// What presses a button, and what does not.
struct PressCase {
    const char* Name;
    bool Default;
    bool Cancel;
    // When false, the focus is put on the form's window, so a key can reach the button only as the
    // default or the Cancel button.
    bool Focused;
    std::vector<Step> Input;
    int Clicks;
};

// BitBtnTest is a plain fixture, so the parameter comes in through WithParamInterface beside it.
class BitBtnPressTest : public BitBtnTest, public ::testing::WithParamInterface<PressCase> {};

// ButtonAt is a protected member and out of reach for a free function, hence the position written
// out: (70, 42) on the screen.
POINT Inside() {
    return POINT{40 + 30, 30 + 12};
}
// In the press cases this point lies on the second button, which covers 200 to 259 across and 150
// to 174 down. A drag between the two points therefore also shows that neither button takes half a
// press for a click.
POINT Outside() {
    return POINT{250, 150};
}

// A mouse press counts when it both starts and ends on the button, whatever happens in between.
// Enter goes to the focused button or else to the default one, Escape to the Cancel button, and
// Space needs the focus.
const PressCase PressCases[] = {
    {"ClickInside", false, false, false, {ClickAt(Inside())}, 1},
    {"PressInsideReleaseOutside",
     false,
     false,
     false,
     {MoveTo(Inside()), Press(Button::Left), MoveTo(Outside()), Release(Button::Left)},
     0},
    {"PressOutsideReleaseInside",
     false,
     false,
     false,
     {MoveTo(Outside()), Press(Button::Left), MoveTo(Inside()), Release(Button::Left)},
     0},
    {"RightClickIsNoPress", false, false, false, {ClickAt(Inside(), Button::Right)}, 0},
    {"OutAndBackInWhileHeld",
     false,
     false,
     false,
     {MoveTo(Inside()), Press(Button::Left), MoveTo(Outside()), MoveTo(Inside()),
      Release(Button::Left)},
     1},
    {"EnterOnTheDefaultButton", true, false, false, {Key(VK_RETURN)}, 1},
    {"EnterOnAnotherButton", false, false, false, {Key(VK_RETURN)}, 0},
    {"EnterOnTheFocusedButton", false, false, true, {Key(VK_RETURN)}, 1},
    {"SpaceOnTheFocusedButton", false, false, true, {Key(VK_SPACE, " ")}, 1},
    {"SpaceWithoutFocus", true, false, false, {Key(VK_SPACE, " ")}, 0},
    {"EscapeOnTheCancelButton", false, true, false, {Key(VK_ESCAPE)}, 1},
    {"EscapeOnTheDefaultButton", true, false, false, {Key(VK_ESCAPE)}, 0},
};

TEST_P(BitBtnPressTest, Clicks) {
    const PressCase& c = GetParam();
    Btn->SetDefault(c.Default);
    Btn->SetCancel(c.Cancel);
    // A second button that takes the focus when the case's button must not have it.
    auto* other = new TBitBtn(Form);
    other->SetParent(Form);
    other->SetBounds(200, 150, 60, 25);
    int otherClicks = 0;
    other->OnClick = TNotifyEvent::Lambda([&](TObject*) { ++otherClicks; });
    ShowForm();
    // The focus is set explicitly in both branches, after the form is shown, so that no case
    // depends on where showing the form leaves it.
    if (c.Focused)
        Btn->SetFocus();
    else
        SetFocus(Form->Handle());
    win::PumpPending();
    // Each step is handled completely before the next one is sent, so a move is seen while the
    // button is still held.
    for (const Step& step : c.Input) {
        step(*Screen);
        win::PumpPending();
    }
    EXPECT_EQ(Clicks, c.Clicks);
    EXPECT_EQ(otherClicks, 0);
    // Holds after every sequence, including those released elsewhere: the button must not stay
    // sunk.
    EXPECT_FALSE(Btn->Down());
}

INSTANTIATE_TEST_SUITE_P(Cases, BitBtnPressTest, ::testing::ValuesIn(PressCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BitBtnTest, EnterGoesToTheFocusedButtonNotTheDefaultOne) {
    Btn->SetDefault(true);
    auto* other = new TBitBtn(Form);
    other->SetParent(Form);
    other->SetBounds(200, 150, 60, 25);
    int otherClicks = 0;
    other->OnClick = TNotifyEvent::Lambda([&](TObject*) { ++otherClicks; });
    ShowForm();
    other->SetFocus();
    win::PumpPending();
    Screen->TypeKey(VK_RETURN);
    win::PumpPending();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(Clicks, 0);
}

// Tries both ways in, the mouse and Enter as the default button, because disabling has to block
// each of them.
TEST_F(BitBtnTest, DisabledButtonTakesNoPress) {
    Btn->SetDefault(true);
    Btn->SetEnabled(false);
    ShowForm();
    Screen->Click(Inside().x, Inside().y);
    Screen->TypeKey(VK_RETURN);
    win::PumpPending();
    EXPECT_EQ(Clicks, 0);
}

// ---------------------------------------------------------------------------------------------
// Ending a modal loop

struct ModalCase {
    const char* Name;
    std::vector<Step> Input;
};

class BitBtnModalTest : public BitBtnTest, public ::testing::WithParamInterface<ModalCase> {};

// Enter needs no focus here: the tests that use these cases set the kind to bkOK, which makes the
// button the default one.
const ModalCase ModalCases[] = {
    {"Click", {ClickAt(Inside())}},
    {"Enter", {Key(VK_RETURN)}},
};

// Pins the order of a press: the form's result is set, then the handler runs with the window still
// visible, and only after that does ShowModal hide the window and return.
TEST_P(BitBtnModalTest, ModalResultIsSetBeforeTheHandlerAndEndsTheLoopAfterIt) {
    Btn->SetKind(bkOK);
    // Starts at a value other than mrOk, so a handler that never ran cannot pass the check.
    TModalResult seenInHandler = -1;
    bool shownInHandler = false;
    Btn->OnClick = TNotifyEvent::Lambda([&](TObject*) {
        ++Clicks;
        seenInHandler = Form->ModalResult();
        shownInHandler = IsWindowVisible(Form->Handle()) != FALSE;
    });
    // The input has to be queued beforehand, since ShowModal does not return until the loop has
    // ended.
    Script(GetParam().Input);
    TModalResult result = Form->ShowModal();
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(seenInHandler, mrOk);
    EXPECT_TRUE(shownInHandler);
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(IsWindowVisible(Form->Handle()));
}

// A handler that closes the modal window replaces the button's result by Cancel.
TEST_P(BitBtnModalTest, AHandlerThatClosesTheWindowLeavesCancel) {
    Btn->SetKind(bkOK);
    Btn->OnClick = TNotifyEvent::Lambda([&](TObject*) {
        ++Clicks;
        // By now the form's result is already the button's mrOk; closing overwrites it, and the
        // value left at the end of the loop is what ShowModal returns.
        Form->Close();
    });
    Script(GetParam().Input);
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_EQ(Clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BitBtnModalTest, ::testing::ValuesIn(ModalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BitBtnTest, ButtonWithoutModalResultLeavesTheLoopRunning) {
    Btn->SetCaption("Nichts");
    auto* ok = new TBitBtn(Form);
    ok->SetParent(Form);
    ok->SetBounds(200, 150, 60, 25);
    ok->SetModalResult(mrCancel);
    // The first click runs the handler but brings no result, so the loop must still be there for
    // the second, at the middle of the other button: 200 + 30, 150 + 12.
    Script({ClickAt(Inside()), ClickAt(POINT{230, 162})});
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_EQ(Clicks, 1);
}

// ---------------------------------------------------------------------------------------------
// Form files

class TButtonForm : public TForm {
public:
    explicit TButtonForm(TComponent* owner) : TForm(owner) {}
    ~TButtonForm() override;
    void OKButtonClick(TObject*) { ++Clicks; }

    // Filled in by the reader through the registered field of the same name; null until then.
    TBitBtn* OKButton = nullptr;
    int Clicks = 0;
    static const bool Registered;
};
TButtonForm::~TButtonForm() = default;
// Runs during static initialisation, before any test reads a form. The three strings must match
// the class, component and handler names in ButtonFile, because the reader finds them by text.
const bool TButtonForm::Registered = TClassInfo::Register<TButtonForm, TForm>("TButtonForm")
                                         .Method("OKButtonClick", &TButtonForm::OKButtonClick)
                                         .Field("OKButton", &TButtonForm::OKButton);

// OKButton leaves its caption, default state and result to its kind, while Weiter has no kind and
// no field in the form class, so it shows the plain defaults and is looked up by name.
const char* const ButtonFile = R"(object InfoFenster: TButtonForm
  object OKButton: TBitBtn
    Left = 155
    Top = 191
    Width = 67
    Height = 27
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Kind = bkOK
    Margin = 2
    Spacing = -1
    TabOrder = 0
    OnClick = OKButtonClick
  end
  object Weiter: TBitBtn
    Caption = '&Weiter'
    ModalResult = mrCancel
  end
end
)";

// Run on the form read from ButtonFile and again on the one read back from the written text. A
// failed ASSERT leaves only this function, not the test that called it.
void ExpectButtonsOfTheFile(TButtonForm* form) {
    TBitBtn* ok = form->OKButton;
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Parent(), form);
    EXPECT_EQ(ok->Kind(), bkOK);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_TRUE(ok->Default());
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_EQ(ok->Margin(), 2);
    EXPECT_EQ(ok->Spacing(), -1);
    EXPECT_EQ(ok->Left(), 155);
    EXPECT_EQ(ok->Width(), 67);
    EXPECT_TRUE(ok->Font()->Style().Contains(fsBold));
    auto* next = dynamic_cast<TBitBtn*>(form->FindComponent("Weiter"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Kind(), bkCustom);
    EXPECT_EQ(next->Caption(), "&Weiter");
    EXPECT_EQ(next->ModalResult(), mrCancel);
    // The file gives no spacing for this button, so this is the default.
    EXPECT_EQ(next->Spacing(), 4);
    EXPECT_EQ(ok->TabOrder(), 0);
    EXPECT_TRUE(ok->TabStop());
    int before = form->Clicks;
    // Shows that the handler named in the file is bound to this very form, whose own counter goes
    // up.
    ok->Click();
    EXPECT_EQ(form->Clicks, before + 1);
}

// Reads, writes and reads again. What follows from the kind must be missing from the text, yet the
// second form must still have it.
TEST_F(BitBtnTest, FormFileSetsTheKindAndWritesOnlyWhatDiffersFromIt) {
    std::unique_ptr<TComponent> first(ReadComponent(ButtonFile, nullptr));
    auto* form = dynamic_cast<TButtonForm*>(first.get());
    ASSERT_NE(form, nullptr);
    ExpectButtonsOfTheFile(form);

    std::string written = WriteComponentRes(form);
    std::string okPart = written.substr(written.find("object OKButton"));
    // Cuts the text at the first "end" after the button's heading. Without the cut, the Caption
    // and ModalResult of Weiter would be found as well; a property of OKButton containing "end"
    // would cut it too early.
    okPart = okPart.substr(0, okPart.find("end"));
    EXPECT_NE(okPart.find("Kind = bkOK"), std::string::npos) << written;
    EXPECT_EQ(okPart.find("Caption"), std::string::npos) << "the kind's caption: " << written;
    EXPECT_EQ(okPart.find("Default"), std::string::npos) << written;
    EXPECT_EQ(okPart.find("ModalResult"), std::string::npos) << written;
    std::unique_ptr<TComponent> second(ReadComponent(written, nullptr));
    auto* again = dynamic_cast<TButtonForm*>(second.get());
    ASSERT_NE(again, nullptr);
    ExpectButtonsOfTheFile(again);
}

} // namespace
