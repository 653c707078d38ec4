// The application object: forms made from their form files, exceptions from handlers shown in one
// box, and the failure box and exit code when the main form's layout cannot be read.
#include "tests/support/FormsFixture.h"
#include "tests/support/TestControls.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/streaming/FormResources.h"

#include <regex>
#include <stdexcept>
#include <string>

namespace {

// OnCreate does some work, throws, and would do more after.
class TThrowingForm : public TForm {
public:
    using TForm::TForm;
    void FormCreate(TObject*) {
        Before = true;
        throw EConvertError("'x' ist kein gültiger Integerwert");
        After = true; // never reached
    }
    // Together the two flags show that the handler ran up to the throw and no further.
    bool Before = false;
    bool After = false;
};

// A form file that names a property no control has.
class TBrokenForm : public TForm {
public:
    using TForm::TForm;
};

// True only if both registrations succeeded. The form file can name FormCreate because the method
// is registered here under that name.
const bool Registered = TClassInfo::Register<TThrowingForm, TForm>("TThrowingForm")
                            .Method("FormCreate", &TThrowingForm::FormCreate) &&
                        TClassInfo::Register<TBrokenForm, TForm>("TBrokenForm");

const TFormResource ThrowingFormResource("TThrowingForm", R"(object ThrowingForm: TThrowingForm
  Caption = 'Throwing'
  OnCreate = FormCreate
end
)");
const TFormResource BrokenFormResource("TBrokenForm", R"(object BrokenForm: TBrokenForm
  object Panel1: TTestPanel
    BevelWidth = 3
  end
end
)");

class ApplicationTest : public FormsFixture {
protected:
    // Answers every box that opens with OK and remembers it.
    void AnswerBoxes() {
        // Stays installed for the rest of the test and is needed wherever a box opens: a box waits
        // for its answer, and this handler runs while it waits. False tells the screen that there
        // was nothing to do.
        Screen->SetIdleHandler([this](display::HeadlessBackend&) {
            auto boxes = win::OpenMessageBoxes();
            if (boxes.empty())
                return false;
            Boxes.push_back(boxes.back());
            win::PressMessageBoxButton(boxes.back().Window, IDOK);
            return true;
        });
    }
    std::vector<win::OpenMessageBox> Boxes;
};

TEST_F(ApplicationTest, AnExceptionLeavingOnCreateIsShownOnceAndCreationCompletes) {
    ASSERT_TRUE(Registered);
    AnswerBoxes();
    TThrowingForm* form = nullptr;
    App->CreateForm(form);
    // The pointer started as null, so CreateForm has set it although OnCreate threw.
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Before);
    EXPECT_FALSE(form->After);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "'x' ist kein gültiger Integerwert.");
    EXPECT_EQ(Boxes[0].Caption, "Vantrel");
    EXPECT_EQ(Boxes[0].Type, MB_OK | MB_ICONSTOP);
    // The first form created becomes the main form, even when its OnCreate fails.
    EXPECT_EQ(App->MainForm(), form);
    EXPECT_TRUE(form->HandleAllocated());
    EXPECT_FALSE(form->Visible()) << "made hidden; Run shows it";
    EXPECT_EQ(form->Caption(), "Throwing");
    // The title (set by the fixture) names the task entry; the caption the window.
    const auto* surface = Screen->Find(win::SurfaceOf(form->Handle()));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Params.IconTitle, "Vantrel");
}

// The stop is added without a look at the message: one that ends in a stop gets a second, and an
// empty one becomes a lone stop. The failure text of RunApplication differs here, as it does not
// double the stop.
TEST_F(ApplicationTest, TheExceptionBoxShowsTheMessageAndAFullStopUnderTheTitle) {
    struct Case {
        const char* Title;
        const char* Message;
        const char* Text;
    } cases[] = {
        {"Vantrel", "Nicht genügend Timer verfügbar", "Nicht genügend Timer verfügbar."},
        {"Vantrel", "Failed to render text", "Failed to render text."},
        {"Anders", "Ends in a stop.", "Ends in a stop.."},
        {"Vantrel", "", "."},
    };
    AnswerBoxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        Boxes.clear();
        App->SetTitle(c.Title);
        try {
            // HandleException is given only a sender, here null, and no exception. It has to be
            // called from inside a catch block, while the exception is still the current one.
            throw EOutOfResources(c.Message);
        } catch (...) {
            App->HandleException(nullptr);
        }
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, c.Text);
        EXPECT_EQ(Boxes[0].Caption, c.Title);
        EXPECT_EQ(Boxes[0].Type, MB_OK | MB_ICONSTOP);
    }
}

TEST_F(ApplicationTest, AnExceptionLeavingAnEventHandlerIsShownAndTheProgramGoesOn) {
    auto* form = new TForm(App);
    form->SetBounds(20, 20, 200, 100);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    int clicks = 0;
    panel->OnClick = TNotifyEvent::Lambda([&](TObject*) {
        // Only the first click throws; the second has to arrive as usual to show that the message
        // loop survived.
        if (++clicks == 1)
            throw EConvertError("Kaputt");
    });
    form->Show();
    Pump();
    AnswerBoxes();
    for (int x : {10, 60}) { // apart, so that they are no double click
        POINT p = OnScreen(panel->Handle(), x, 10);
        Screen->Click(p.x, p.y);
        Pump();
    }
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Kaputt.");
}

class TPlainForm : public TForm {
public:
    using TForm::TForm;
};
const bool PlainRegistered = TClassInfo::Register<TPlainForm, TForm>("TPlainForm");
const TFormResource PlainFormResource("TPlainForm", R"(object PlainForm: TPlainForm
  Caption = 'Plain'
end
)");

// A box belongs to a window, a dialog of it: the active one, or the main form while another
// program is active.
TEST_F(ApplicationTest, AMessageBoxBelongsToTheMainFormWhileAnotherProgramIsActive) {
    ASSERT_TRUE(PlainRegistered);
    TPlainForm* main = nullptr;
    App->CreateForm(main);
    ASSERT_EQ(App->MainForm(), main);
    main->Show();
    Pump();
    Screen->ActivateForeign();
    Pump();
    // Makes sure that none of the program's own windows is active, so the owner found below cannot
    // be simply the active window.
    ASSERT_EQ(GetActiveWindow(), nullptr);
    HWND owner = nullptr;
    display::SurfaceKind kind = display::SurfaceKind::Normal;
    // MessageBox does not return before the box is answered, so owner and kind have to be read
    // from the idle handler while the box's window still exists.
    Screen->SetIdleHandler([&](display::HeadlessBackend& s) {
        auto boxes = win::OpenMessageBoxes();
        if (boxes.empty())
            return false;
        owner = GetWindow(boxes.back().Window, GW_OWNER);
        kind = s.Find(win::SurfaceOf(boxes.back().Window))->Params.Kind;
        win::PressMessageBoxButton(boxes.back().Window, IDOK);
        return true;
    });
    EXPECT_EQ(App->MessageBox("Text", "Vantrel", MB_OK), IDOK);
    EXPECT_EQ(owner, main->Handle());
    EXPECT_EQ(kind, display::SurfaceKind::Dialog);
}

// Throws from its first paint.
class TFailingShape : public TTestShape {
public:
    using TTestShape::TTestShape;
    int Paints = 0;

protected:
    void Paint() override {
        // Later paints go through to the base class, so the test can tell one failed paint from a
        // control that stopped painting.
        if (++Paints == 1)
            throw EInvalidOperation("Malen geht nicht");
        TTestShape::Paint();
    }
};

TEST_F(ApplicationTest, AnExceptionFromAPaintIsShownOnceAndLeavesNoContextBehind) {
    AnswerBoxes();
    try { // a first box, so that the boxes' window class is in the figures
        throw EInvalidOperation("first");
    } catch (...) {
        App->HandleException(nullptr);
    }
    Boxes.clear();
    // Taken after the first box and before the form is made, so that whatever the form, its
    // controls and the failed paint use must be given back by the end.
    THeapFigures start = THeapFigures::Now();
    auto* form = new TForm(App);
    form->SetBounds(20, 20, 200, 100);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    auto* shape = new TFailingShape(form);
    shape->SetParent(panel);
    form->Show();
    Pump();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Malen geht nicht.");
    // Asks for another paint, which succeeds; the number of boxes must stay at one.
    shape->Invalidate();
    Pump();
    EXPECT_GE(shape->Paints, 2) << "painting goes on after the failure";
    EXPECT_EQ(Boxes.size(), 1u);
    // Frees the panel and the shape as well, since the form owns both.
    form->Free();
    EXPECT_EQ(THeapFigures::Now(), start);
}

TEST_F(ApplicationTest, AFailureWhileTheMainFormLoadsShowsTheFailureBoxAndEndsWithOne) {
    App->Free(); // RunApplication makes its own
    // The fixture's pointer is cleared because the object it pointed to is gone.
    App = nullptr;
    THeapFigures start = THeapFigures::Now();
    AnswerBoxes();
    // Has to be still null afterwards: a form whose layout cannot be read is not handed to the
    // caller.
    TBrokenForm* form = nullptr;
    bool pastCreateForm = false;
    int code = RunApplication([&] {
        Application->SetTitle("Vantrel");
        Application->CreateForm(form);
        // Not reached, because the read error leaves CreateForm and the whole function, up to
        // RunApplication, which turns it into the box and the exit code 1.
        pastCreateForm = true;
        Application->Run();
    });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(pastCreateForm);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Application, nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Anwendungsfehler");
    EXPECT_EQ(Boxes[0].Type, MB_OK | MB_ICONSTOP);
    // The address differs from run to run, so any hexadecimal digits will do. The last line must
    // name the property's path, and the [^.] before the final stop rules out a doubled one.
    std::regex text("Exception EReadError in\nModul VANTREL\\.EXE bei [0-9A-Fa-fx]+\\.\n"
                    "[^\n]*Panel1\\.BevelWidth[^\n]*[^.]\\.\n");
    EXPECT_TRUE(std::regex_match(Boxes[0].Text, text)) << Boxes[0].Text;
    // The window class stays registered; nothing else is left.
    start.User += win::RecordSize(win::HeapRecord::WindowClass);
    EXPECT_EQ(THeapFigures::Now(), start);
}

TEST_F(ApplicationTest, AFailureBoxThatCannotBeShownIsWrittenToStandardError) {
    App->Free();
    App = nullptr;
    int charged = 0;
    testing::internal::CaptureStderr();
    int code = RunApplication([&] {
        // Charges window records until the heap refuses one. The count is needed to give back
        // exactly as many afterwards.
        while (win::HeapCharge(win::HeapRecord::Window)) // no room left for the box's window
            ++charged;
        throw EReadError("Nicht genügend Timer verfügbar");
    });
    // Ends the capture, so it comes before the checks, whose own messages then go to the real
    // stream.
    std::string written = testing::internal::GetCapturedStderr();
    for (int i = 0; i < charged; ++i)
        win::HeapRelease(win::HeapRecord::Window);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(win::OpenMessageBoxes().empty());
    std::regex text("Exception EReadError in\nModul VANTREL\\.EXE bei [0-9A-Fa-fx]+\\.\n"
                    "Nicht genügend Timer verfügbar\\.\n");
    EXPECT_TRUE(std::regex_match(written, text)) << written;
}

TEST_F(ApplicationTest, AStandardExceptionLeavingAHandlerIsShownAsWell) {
    auto* form = new TForm(App);
    form->SetBounds(20, 20, 200, 100);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    // std::runtime_error is not one of the library's own exception classes, yet it must end in the
    // same box, with the text of what() and a stop.
    panel->OnClick =
        TNotifyEvent::Lambda([](TObject*) { throw std::runtime_error("Standardfehler"); });
    form->Show();
    Pump();
    AnswerBoxes();
    POINT p = OnScreen(panel->Handle(), 10, 10);
    Screen->Click(p.x, p.y);
    Pump();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Standardfehler.");
}

TEST_F(ApplicationTest, TheFailureTextEndsTheMessageWithOneFullStop) {
    struct Case {
        const char* Message;
        const char* Last;
    } cases[] = {
        {"Nicht genügend Timer verfügbar", "Nicht genügend Timer verfügbar.\n"},
        {"Schon mit Punkt.", "Schon mit Punkt.\n"},
        {"", ".\n"},
    };
    for (const Case& c : cases) {
        // The address is just a number to be printed; nothing has to lie there.
        std::string text = ApplicationErrorText("EReadError", "VANTREL.EXE",
                                                reinterpret_cast<void*>(0x1234), c.Message);
        std::string head = "Exception EReadError in\nModul VANTREL.EXE bei ";
        ASSERT_EQ(text.substr(0, head.size()), head) << text;
        // Skips the address without knowing how it is written: the dot in VANTREL.EXE is not
        // followed by a line break, so the first stop with one ends the address line. For the
        // empty message, just a stop and a line break remain.
        std::string rest = text.substr(text.find(".\n") + 2);
        EXPECT_EQ(rest, c.Last);
    }
}

TEST_F(ApplicationTest, ANormalRunEndsWithZeroWhenTheMainFormCloses) {
    App->Free();
    App = nullptr;
    int code = RunApplication([&] {
        TForm* main = nullptr;
        Application->CreateForm(main);
        // Has to be set up before Run, which returns only when the loop has ended. CreateForm
        // leaves the form hidden, so Showing being true here is the work of Run.
        Script({[&](display::HeadlessBackend&) {
            EXPECT_TRUE(main->Showing());
            main->Close();
        }});
        Application->Run();
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ApplicationTest, ALoopEndedByAQuitWithACodeEndsWithThatCode) {
    App->Free();
    App = nullptr;
    int code = RunApplication([&] {
        TForm* main = nullptr;
        Application->CreateForm(main);
        // The argument of PostQuitMessage travels with the quit message and becomes the result of
        // RunApplication. No exception is involved, so the 1 comes from the loop and not from a
        // failure.
        Script({[](display::HeadlessBackend&) { PostQuitMessage(1); }}); // as a lost display does
        Application->Run();
    });
    EXPECT_EQ(code, 1);
}

} // namespace
