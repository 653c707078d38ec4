// A small program of its own, written as a form file: it loads on the headless screen, shows,
// ticks, takes clicks and keys, opens a modal form, and leaves nothing behind when it is freed.
#include "tests/support/FormsFixture.h"
#include "tests/support/TestControls.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/streaming/FormResources.h"

#include <string>

namespace {

// Adds no members, but needs a class of its own because its form text is registered under the
// class name.
class TScenarioDialog : public TForm {
public:
    using TForm::TForm;
};

class TScenarioForm : public TForm {
public:
    using TForm::TForm;

    // These three are filled while the form loads, each from the object of the same name in the
    // form text.
    TTestPanel* Panel1 = nullptr;
    TTestShape* Shape1 = nullptr;
    TTestTicker* Ticker1 = nullptr;
    int Ticks = 0;
    int ShapeClicks = 0;
    int PanelClicks = 0;
    std::string Keys;
    TModalResult DialogResult = mrNone;
    bool DialogShown = false;

    // Assigns instead of appending, so the final text also shows that this ran once, before any
    // key: a later call would wipe the letters.
    void FormCreate(TObject*) { Keys = "created "; }
    void Ticker1Tick(TObject*) { ++Ticks; }
    void Shape1Click(TObject*) { ++ShapeClicks; }
    void Panel1Click(TObject*) { ++PanelClicks; }
    // KeyPreview lets the form see keys before the focused control. Only letters are recorded, so
    // F4 leaves no trace in Keys.
    void FormKeyDown(TObject*, WORD& key, TShiftState) {
        if (key >= 'A' && key <= 'Z')
            Keys += char(key);
        if (key == 'M') {
            auto* dialog = NewForm<TScenarioDialog>(Application);
            // Set before ShowModal, which runs its own message loop and returns only when the
            // dialog closes. The script can thus see DialogShown during the dialog, but
            // DialogResult only after it.
            DialogShown = true;
            DialogResult = dialog->ShowModal();
            dialog->Free();
        }
    }
};

// Runs during static initialisation, before any test. The strings must match the names used in the
// form text, since loading finds fields and handlers by them. The result is kept so that the test
// can assert it.
const bool Registered = TClassInfo::Register<TScenarioForm, TForm>("TScenarioForm")
                            .Field("Panel1", &TScenarioForm::Panel1)
                            .Field("Shape1", &TScenarioForm::Shape1)
                            .Field("Ticker1", &TScenarioForm::Ticker1)
                            .Method("FormCreate", &TScenarioForm::FormCreate)
                            .Method("FormKeyDown", &TScenarioForm::FormKeyDown)
                            .Method("Ticker1Tick", &TScenarioForm::Ticker1Tick)
                            .Method("Shape1Click", &TScenarioForm::Shape1Click)
                            .Method("Panel1Click", &TScenarioForm::Panel1Click) &&
                        TClassInfo::Register<TScenarioDialog, TForm>("TScenarioDialog");

const TFormResource ScenarioFormResource("TScenarioForm", R"(object ScenarioForm: TScenarioForm
  Left = 100
  Top = 80
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Szenario'
  ClientHeight = 104
  ClientWidth = 161
  Color = clWhite
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'System'
  FormStyle = fsStayOnTop
  KeyPreview = True
  Position = poDefault
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object Panel1: TTestPanel
    Left = 4
    Top = 4
    Width = 100
    Height = 60
    Color = clSilver
    OnClick = Panel1Click
    object Shape1: TTestShape
      Left = 40
      Top = 20
      Width = 30
      Height = 20
      Color = clBlue
      OnClick = Shape1Click
    end
  end
  object Ticker1: TTestTicker
    Interval = 500
    OnTick = Ticker1Tick
  end
end
)");

// The dialog has no button of its own; the script closes it with Alt+F4.
const TFormResource ScenarioDialogResource("TScenarioDialog",
                                           R"(object ScenarioDialog: TScenarioDialog
  BorderStyle = bsDialog
  Caption = 'Dialog'
  ClientHeight = 60
  ClientWidth = 120
  Position = poScreenCenter
end
)");

class ScenarioTest : public FormsFixture {};

TEST_F(ScenarioTest, ATestProgramRunsOnTheHeadlessScreenAndLeavesNothingBehind) {
    ASSERT_TRUE(Registered);
    // Taken before the form exists, to be compared once the application and all it owns are gone.
    THeapFigures start = THeapFigures::Now();
    TScenarioForm* form = nullptr;
    App->CreateForm(form);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->Panel1, nullptr);
    ASSERT_NE(form->Shape1, nullptr);
    EXPECT_EQ(form->Shape1->Parent(), form->Panel1);
    EXPECT_EQ(form->Keys, "created ");
    // The text gives the client size, 161 x 104; the dialog border and caption add 8 to the width
    // and 28 to the height.
    EXPECT_EQ(form->Width(), 169);
    EXPECT_EQ(form->Height(), 132);
    // Takes a point in the window's client area and turns it into screen coordinates, which the
    // headless screen expects.
    auto click = [](display::HeadlessBackend& s, HWND hwnd, int x, int y) {
        POINT p = OnScreen(hwnd, x, y);
        s.Click(p.x, p.y);
    };
    // A step runs when the message loop has nothing left to do. Input given in one step is
    // therefore handled before the next, and its effects are checked there.
    Script({
        [&](display::HeadlessBackend& s) {
            EXPECT_TRUE(form->Showing());
            // Comes from FormStyle = fsStayOnTop in the form text.
            EXPECT_EQ(Screen->Find(win::SurfaceOf(form->Handle()))->Params.Kind,
                      display::SurfaceKind::Topmost);
            POINT shape = OnScreen(form->Panel1->Handle(), 50, 30);
            // The screen holds red in the high byte, unlike TColor, where clBlue is 0xFF0000.
            EXPECT_EQ(Screen->PixelAt(shape.x, shape.y), 0x0000FFu) << "the blue shape";
            // The shape covers 40 to 69 across and 20 to 39 down in the panel, so (50, 30) hits it
            // and (90, 50) misses. A click on the shape must not count for the panel too.
            click(s, form->Panel1->Handle(), 50, 30); // on the shape
            click(s, form->Panel1->Handle(), 90, 50); // on the panel beside it
            // Two intervals of 500 ms, hence two ticks in the next step.
            s.Advance(1000);
        },
        [&](display::HeadlessBackend& s) {
            EXPECT_EQ(form->Ticks, 2);
            EXPECT_EQ(form->ShapeClicks, 1);
            EXPECT_EQ(form->PanelClicks, 1);
            s.TypeText("XM"); // M opens the dialog
        },
        [&](display::HeadlessBackend& s) { // the dialog's loop waits
            EXPECT_TRUE(form->DialogShown);
            // A modal form disables the main form, so the click below must leave PanelClicks at 1.
            EXPECT_FALSE(IsWindowEnabled(form->Handle()));
            click(s, form->Panel1->Handle(), 90, 50); // taken by nobody
            s.Advance(1000);
        },
        [&](display::HeadlessBackend& s) {
            EXPECT_EQ(form->Ticks, 4) << "the main form's timer goes on";
            EXPECT_EQ(form->PanelClicks, 1);
            s.TypeKey(VK_F4, display::ModAlt); // closes the dialog
        },
        [&](display::HeadlessBackend& s) { // back in the main loop
            // Closing a modal form without a chosen result gives mrCancel.
            EXPECT_EQ(form->DialogResult, mrCancel);
            EXPECT_TRUE(IsWindowEnabled(form->Handle()));
            s.TypeText("Q");
            s.TypeKey(VK_F4, display::ModAlt); // closes the main form: the loop ends
        },
    });
    App->Run();
    // The form is still alive here: closing it ended the loop but did not free it. That happens
    // with App.
    EXPECT_EQ(form->Keys, "created XMQ");
    App->Free();
    // Cleared so that nothing later uses the freed application.
    App = nullptr;
    EXPECT_EQ(THeapFigures::Now(), start);
}

} // namespace
