// Hints: the pause before a hint shows, whose hint shows (hand-over to the parent), the hint
// window, and what hides it.
#include "tests/support/InteractiveFixture.h"

#include "platform/vcl/controls/Hints.h"
#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Panel.h"

#include <string>

namespace {

// There is no bar in this text, so the whole of it is expected in the hint window.
const std::string FormHint = "Popup-Menu mit rechter Maustaste";
// Each carriage return starts a new line, which makes three lines in the hint window.
const std::string PanelShort = "gesamter freier\rSpeicher für \rWIndows";
// The part before the bar is for the hint window; the longer part after it must not appear there.
const std::string PanelHint = PanelShort + "|gesamter freier Speicher für  WIndows";

// Screen points (the form lies at the screen's top-left corner).
constexpr POINT OnPanel{60, 30};
// Still inside the panel, which covers x 10 to 109 and y 10 to 49, so moving here from OnPanel
// does not change the control.
constexpr POINT OnPanelElsewhere{80, 35};
constexpr POINT OnLabel{30, 66};
constexpr POINT OnGaugeInPanel{170, 80};
// One pixel inside the panel's corner and left of the label in it, which starts at x 130, so the
// panel itself is hit.
constexpr POINT OnGaugePanelEdge{121, 61};
constexpr POINT OnBackground{250, 150};

// The form has hints on and a text of its own. Below it stand a panel that follows it, a label
// with hints off, and a label with hints off inside a panel with hints off, so handing over can be
// tried across one level and two.
class HintsTest : public InteractiveFixture {
protected:
    void SetUp() override {
        InteractiveFixture::SetUp();
        Form->SetShowHint(true);
        Form->SetHint(FormHint);

        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(10, 10, 100, 40);
        Panel->SetHint(PanelHint);

        Label = new TLabel(Form);
        Label->SetParent(Form);
        // With automatic sizing the caption would decide the size, and the fixed test points could
        // miss the label.
        Label->SetAutoSize(false);
        Label->SetBounds(10, 60, 60, 15);
        Label->SetCaption("System");
        // Set explicitly, so the label no longer follows the form, which has hints on.
        Label->SetShowHint(false);

        GaugePanel = new TPanel(Form);
        GaugePanel->SetParent(Form);
        GaugePanel->SetBounds(120, 60, 100, 40);
        GaugePanel->SetShowHint(false);
        // This text and the one on the inner label belong to controls with hints off; seeing
        // either would mean that the setting was ignored.
        GaugePanel->SetHint("nie");
        Gauge = new TLabel(Form);
        Gauge->SetParent(GaugePanel);
        Gauge->SetAutoSize(false);
        Gauge->SetBounds(10, 5, 80, 30);
        Gauge->SetShowHint(false);
        Gauge->SetHint("auch nie");
        ShowForm();
    }

    // The text of the hint that shows, "" when none does.
    static std::string Shown() {
        // There may be no manager yet, or a manager with no window showing; both read as an empty
        // text.
        THintManager* hints = THintManager::Instance();
        THintWindow* window = hints ? hints->ShownHintWindow() : nullptr;
        return window ? window->Caption() : std::string();
    }

    // Pumping delivers the move at once, so the pause is already running when a test starts to
    // count time.
    void MoveTo(POINT p) {
        Screen->MovePointer(p.x, p.y);
        win::PumpPending();
    }

    TPanel* Panel = nullptr;
    TLabel* Label = nullptr;
    TPanel* GaugePanel = nullptr;
    TLabel* Gauge = nullptr;
};

TEST_F(HintsTest, ShowsTheShortHintAfterTheMouseRested800Ms) {
    MoveTo(OnPanel);
    // 799 ms without a hint and one more with it pin the pause to 800 ms exactly.
    win::RunFor(799);
    EXPECT_EQ(Shown(), "");
    win::RunFor(1);
    EXPECT_EQ(Shown(), PanelShort);

    // Below-right of the pointer, a tool window that did not take the activation.
    THintWindow* window = THintManager::Instance()->ShownHintWindow();
    RECT r;
    GetWindowRect(window->Handle(), &r);
    EXPECT_GE(r.left, OnPanel.x);
    EXPECT_GT(r.top, OnPanel.y);
    EXPECT_NE(GetWindowLongPtr(window->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(GetActiveWindow(), Form->Handle());
    // Pale yellow inside a black border, the text in three lines.
    EXPECT_EQ(PixelAt(r.left, r.top), clBlack);
    EXPECT_EQ(PixelAt(r.left + 1, r.top + 1), clInfoBk);
    // Measures a single line for comparison; a window for three lines must be more than twice as
    // high.
    TRect one = window->CalcHintRect("gesamter freier");
    EXPECT_GT(r.bottom - r.top, 2 * (one.bottom - one.top));
}

TEST_F(HintsTest, MovingWithinTheControlRestartsThePause) {
    MoveTo(OnPanel);
    win::RunFor(500);
    MoveTo(OnPanelElsewhere);
    // By now 500 + 799 = 1299 ms have passed since the pointer first came to the panel, but only
    // 799 since its last move, and that is what counts.
    win::RunFor(799);
    EXPECT_EQ(Shown(), "");
    win::RunFor(1);
    EXPECT_EQ(Shown(), PanelShort);
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits
// only.
struct HandOverCase {
    const char* Name;
    POINT Where;
    const std::string* Expected;
};

class HintHandOverTest : public HintsTest, public ::testing::WithParamInterface<HandOverCase> {};

const HandOverCase HandOverCases[] = {
    {"ControlWithItsOwnHint", OnPanel, &PanelShort},
    {"LabelWithHintOffShowsTheForms", OnLabel, &FormHint},
    {"FormBackground", OnBackground, &FormHint},
    {"GaugeInAPanelWithHintOffShowsTheForms", OnGaugeInPanel, &FormHint},
    {"PanelWithHintOff", OnGaugePanelEdge, &FormHint},
};

// The search climbs from the control under the pointer until it meets one with hints on: from the
// inner label past its panel to the form, skipping both of their texts.
TEST_P(HintHandOverTest, ShowsTheHintOfTheNearestControlWithHintsOn) {
    MoveTo(GetParam().Where);
    win::RunFor(800);
    EXPECT_EQ(Shown(), *GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HintHandOverTest, ::testing::ValuesIn(HandOverCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HintsTest, NoControlUpTheChainWithHintsOnShowsNothing) {
    // The others were switched off in SetUp, so after this no control in the tree has hints on.
    Form->SetShowHint(false); // the panel follows its parent
    EXPECT_FALSE(Panel->ShowHint());
    for (POINT p : {OnPanel, OnLabel, OnBackground}) {
        MoveTo(p);
        win::RunFor(1000);
        EXPECT_EQ(Shown(), "");
    }
}

// The action receives the display as an argument because the table is built before any fixture,
// and so any screen, exists.
struct HideCase {
    const char* Name;
    std::function<void(display::HeadlessBackend&)> Action;
    bool StillShown;
};

class HintHideTest : public HintsTest, public ::testing::WithParamInterface<HideCase> {};

const HideCase HideCases[] = {
    {"MoveToAnotherControl",
     [](display::HeadlessBackend& s) { s.MovePointer(OnLabel.x, OnLabel.y); }, false},
    {"LeftClick", [](display::HeadlessBackend& s) { s.Click(OnPanel.x, OnPanel.y); }, false},
    {"MiddleClick",
     [](display::HeadlessBackend& s) {
         // Pressed without moving first: the pointer already rests on the panel.
         s.PressButton(display::Button::Middle);
         s.ReleaseButton(display::Button::Middle);
     },
     false},
    {"Key", [](display::HeadlessBackend& s) { s.TypeKey('A', 0, "a"); }, false},
    {"MoveWithinTheControl",
     [](display::HeadlessBackend& s) { s.MovePointer(OnPanelElsewhere.x, OnPanelElsewhere.y); },
     true},
    {"PointerLeavesForTheDesktop", [](display::HeadlessBackend& s) { s.MovePointer(500, 400); },
     false},
    {"AnotherProgramBecomesActive", [](display::HeadlessBackend& s) { s.ActivateForeign(); },
     false},
};

TEST_P(HintHideTest, HidesOrStays) {
    MoveTo(OnPanel);
    win::RunFor(800);
    ASSERT_EQ(Shown(), PanelShort);
    GetParam().Action(*Screen);
    win::PumpPending(); // at once: the events tell, no timer looks
    if (GetParam().StillShown)
        EXPECT_EQ(Shown(), PanelShort);
    else
        EXPECT_NE(Shown(), PanelShort);
    // 200 ms is too short for a new pause of 800 ms, so a panel hint seen now can only be the one
    // from before.
    win::RunFor(200);
    EXPECT_EQ(Shown() == PanelShort, GetParam().StillShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, HintHideTest, ::testing::ValuesIn(HideCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// While the pointer rests on a shown hint nothing runs: no timer is due, and the program sleeps
// until the next event.
TEST_F(HintsTest, AShownHintRunsNoTimer) {
    MoveTo(OnPanel);
    EXPECT_TRUE(win::NextTimerDeadline().has_value()); // the pause
    win::RunFor(800);
    ASSERT_EQ(Shown(), PanelShort);
    EXPECT_FALSE(win::NextTimerDeadline().has_value());
    // A hint has no time limit of its own; a minute later it is still there.
    win::RunFor(60000);
    EXPECT_EQ(Shown(), PanelShort);
}

// A control that hides under the resting pointer takes its hint along; what lies below shows its
// own after a pause.
TEST_F(HintsTest, AControlThatHidesUnderThePointerTakesItsHintAlong) {
    MoveTo(OnPanel);
    win::RunFor(800);
    ASSERT_EQ(Shown(), PanelShort);
    Panel->SetVisible(false);
    win::PumpPending();
    EXPECT_EQ(Shown(), "");
    // The same area now belongs to the form, since the panel is hidden, so the form's hint is due
    // after a full pause.
    MoveTo(OnPanelElsewhere);
    win::RunFor(800);
    EXPECT_EQ(Shown(), FormHint);
}

TEST_F(HintsTest, AfterAClickTheHintStaysAwayUntilTheMouseMovesAgain) {
    MoveTo(OnPanel);
    win::RunFor(800);
    Screen->Click(OnPanel.x, OnPanel.y);
    win::PumpPending();
    // Far longer than the pause, yet the resting pointer alone must not bring the hint back.
    win::RunFor(3000);
    EXPECT_EQ(Shown(), "");
    MoveTo(OnPanelElsewhere);
    win::RunFor(800);
    EXPECT_EQ(Shown(), PanelShort);
}

TEST_F(HintsTest, TheNextControlsHintNeedsItsOwnPause) {
    MoveTo(OnPanel);
    win::RunFor(800);
    MoveTo(OnLabel);
    EXPECT_EQ(Shown(), "");
    // A hint that was showing just before does not shorten the pause for the next control.
    win::RunFor(799);
    EXPECT_EQ(Shown(), "");
    win::RunFor(1);
    EXPECT_EQ(Shown(), FormHint);
}

TEST_F(HintsTest, NoHintWhileAnotherProgramIsActive) {
    Screen->ActivateForeign();
    win::PumpPending();
    // Makes sure that no window of this program is active before the pointer moves.
    ASSERT_EQ(GetActiveWindow(), nullptr);
    MoveTo(OnPanel);
    win::RunFor(2000);
    EXPECT_EQ(Shown(), "");
}

TEST_F(HintsTest, AControlThatGoesTakesItsHintAlong) {
    MoveTo(OnPanel);
    win::RunFor(800);
    ASSERT_EQ(Shown(), PanelShort);
    Panel->Free();
    Panel = nullptr;
    // Checked without pumping: the hint has to go while the panel is being freed, not with some
    // later message.
    EXPECT_EQ(Shown(), "");
    // The manager must not hold on to a control that no longer exists.
    EXPECT_EQ(THintManager::Instance()->HintControl(), nullptr);
    // Gives any timer left over from the panel the time to fire; nothing may touch the freed
    // control.
    win::RunFor(1000);
}

} // namespace
