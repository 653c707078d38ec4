// An exception that leaves any kind of handler of the real program is shown once in the
// exception box ("<message>." captioned with the application title), and the program goes on:
// the next sample still comes. The faults are injected from outside the program: a machine whose
// reading throws, file services whose read throws, a panel's completion handler and controls of
// the test's own whose painting throws. Each kind is tried with the library's exception and with
// one of the standard library's, which handlers meet as often (a container's range check, a
// failed conversion).
#include "tests/support/ProgramDriver.h"

#include "info/Info.h"
#include "monitor/FreeMemoryText.h"
#include "platform/host/FakeMachine.h"
#include "platform/host/FileServices.h"
#include "platform/vcl/classes/Conversion.h"
#include "platform/vcl/controls/CustomControl.h"
#include "platform/vcl/controls/GraphicControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace {

bool StandardExceptions = false;

[[noreturn]] void Raise(const std::string& message) {
    if (StandardExceptions)
        throw std::runtime_error(message);
    throw Exception(message);
}

// A machine that fails the next readings it is told to.
class FaultyMachine : public host::FakeMachine {
public:
    std::int64_t FreeMemoryBytes() override {
        if (FreeMemoryFaults > 0) {
            --FreeMemoryFaults;
            Raise("Speicher nicht lesbar");
        }
        return FakeMachine::FreeMemoryBytes();
    }
    std::string WindowsDirectory() override {
        if (DirectoryFaults > 0) {
            --DirectoryFaults;
            Raise("Verzeichnis nicht lesbar");
        }
        return FakeMachine::WindowsDirectory();
    }
    int FreeMemoryFaults = 0;
    int DirectoryFaults = 0;
};

// File services whose reading fails.
class FailingReads : public host::FileServices {
public:
    std::optional<std::string> ReadStart(const std::string&, std::size_t) override {
        Raise("Lesefehler");
    }
    bool Replace(const std::string& name, std::string_view bytes) override {
        return FPosix->Replace(name, bytes);
    }

private:
    std::unique_ptr<host::FileServices> FPosix = host::CreatePosixFileServices();
};

// Controls whose next paint fails once they are armed.
class ThrowingWindowedControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool Armed = false;

protected:
    void Paint() override {
        if (Armed) {
            Armed = false;
            Raise("Malfehler im Fenster");
        }
    }
};

class ThrowingGraphicControl : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    bool Armed = false;

protected:
    void Paint() override {
        if (Armed) {
            Armed = false;
            Raise("Malfehler im Bild");
        }
    }
};

template <typename T> void AddArmedControl() {
    auto* control = new T(Form1);
    control->SetBounds(2, 2, 12, 12);
    control->SetParent(Form1);
    control->Armed = true;
    control->Invalidate();
}

// Where the exception leaves the program's code: a timer's dispatch, a menu's, a window's
// (keys, mouse, paint), or the creation of a form.
enum class Dispatch { Timer, Menu, Window, Creation };

struct HandlerFault {
    const char* Name;
    Dispatch Through;
    // Before the program starts.
    std::function<void(FaultyMachine&)> Prepare;
    // Steps after the first sample that make the handler throw; the sample that follows them
    // must come all the same.
    std::function<void(driver::ProgramDriver&, FaultyMachine&)> Trigger;
    std::string Message;
};

void PrintTo(const HandlerFault& c, std::ostream* os) {
    *os << c.Name;
}

// The kinds with the library's exception (false) and with a standard one (true).
class HandlerException : public ::testing::TestWithParam<std::tuple<HandlerFault, bool>> {
protected:
    void TearDown() override {
        host::SetFileServices(nullptr);
        StandardExceptions = false;
    }
};

TEST_P(HandlerException, IsShownOnceAndTheProgramGoesOn) {
    const HandlerFault& fault = std::get<0>(GetParam());
    StandardExceptions = std::get<1>(GetParam());
    driver::WorkDirectory work;
    ASSERT_TRUE(work.Made());
    auto owned = std::make_unique<FaultyMachine>();
    FaultyMachine& machine = *owned;
    if (fault.Prepare)
        fault.Prepare(machine);
    driver::ProgramDriver program(std::move(owned));

    std::size_t boxesAfterFault = 0;
    std::string before, after;
    program.Advance(2000);
    fault.Trigger(program, machine);
    program.Do([&] {
        boxesAfterFault = program.Boxes().size();
        before = Form1->Panel4->Caption();
        machine.SetFreeMemoryBytes(3'000'000);
    });
    program.Advance(2000);
    program.Do([&] { after = Form1->Panel4->Caption(); });
    EXPECT_EQ(program.Run(), 0);

    EXPECT_TRUE(program.Failures().empty()) << program.Failures().front();
    ASSERT_EQ(program.Boxes().size(), 1u);
    EXPECT_EQ(boxesAfterFault, 1u) << "the box came at the fault";
    EXPECT_EQ(program.Boxes()[0].Text, fault.Message + ".");
    EXPECT_EQ(program.Boxes()[0].Caption, "Vantrel");
    EXPECT_NE(before, FreeMemoryText(3'000'000));
    EXPECT_EQ(after, FreeMemoryText(3'000'000)) << "the next sample";
}

// A panel's completion: the program's own handler runs, then the failure, at every completion
// while the program runs (a run that went on ticking would end again and show more boxes), but
// not at the end, when the panel goes with its form and must not throw.
void ThrowAfterMarqueeDone(TForm1* form, TObject* sender) {
    form->Marquee1Done(sender);
    if (Application && !Application->Terminated())
        Raise("Ende des Laufs misslungen");
}

const HandlerFault Faults[] = {
    HandlerFault{"TimerTick", Dispatch::Timer, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine& m) {
                     p.Do([&m] { m.FreeMemoryFaults = 1; });
                     p.Advance(2000);
                 },
                 "Speicher nicht lesbar"},
    HandlerFault{"MenuCommandReset", Dispatch::Menu, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine& m) {
                     p.Do([&m] { m.FreeMemoryFaults = 1; });
                     p.Menu("&Z\xc3\xa4hler auf 0");
                 },
                 "Speicher nicht lesbar"},
    HandlerFault{"MenuCommandReport", Dispatch::Menu, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine& m) {
                     p.Do([&m] { m.DirectoryFaults = 1; });
                     p.Menu("&SystemInfo...");
                     // The report stopped before its panel was started.
                     p.Do([] { EXPECT_FALSE(Form1->Marquee1->Active()); });
                 },
                 "Verzeichnis nicht lesbar"},
    HandlerFault{"KeyHandler", Dispatch::Window, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine& m) {
                     p.Do([&m] { m.FreeMemoryFaults = 1; });
                     p.Key(VK_ESCAPE, "\x1b");
                 },
                 "Speicher nicht lesbar"},
    // The rest of the creation handler is skipped: the reference stays 0, so the
    // memory change shows the whole free memory.
    HandlerFault{"CreationHandler", Dispatch::Creation,
                 [](FaultyMachine&) { host::SetFileServices(std::make_unique<FailingReads>()); },
                 [](driver::ProgramDriver& p, FaultyMachine&) {
                     p.Do([] { EXPECT_EQ(Form1->Panel6->Caption(), IntToStr(16777216)); });
                 },
                 "Lesefehler"},
    HandlerFault{"MarqueeDone", Dispatch::Timer, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine&) {
                     p.Menu("&SystemInfo...");
                     p.Do([] {
                         TForm1* form = Form1;
                         Form1->Marquee1->OnDone = TNotifyEvent::Lambda(
                             [form](TObject* s) { ThrowAfterMarqueeDone(form, s); });
                     });
                     p.Advance(18000);
                     // The panel's own handler ran before the failure.
                     p.Do([] { EXPECT_FALSE(Form1->Marquee1->Visible()); });
                 },
                 "Ende des Laufs misslungen"},
    HandlerFault{"PaintOfAWindowedControl", Dispatch::Window, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine&) {
                     p.Do(AddArmedControl<ThrowingWindowedControl>);
                     p.Advance(2000);
                 },
                 "Malfehler im Fenster"},
    HandlerFault{"PaintOfAGraphicControl", Dispatch::Window, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine&) {
                     p.Do(AddArmedControl<ThrowingGraphicControl>);
                     p.Advance(2000);
                 },
                 "Malfehler im Bild"},
    // While a modal window is open, its loop dispatches the sampling; the box goes over the
    // window, which then takes input again.
    HandlerFault{"TimerTickUnderTheColourDialog", Dispatch::Timer, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine& m) {
                     p.Menu("&Farbe");
                     p.Do([&m] { m.FreeMemoryFaults = 1; });
                     p.Advance(2000);
                     p.ChooseColour(clRed);
                     p.Do([] { EXPECT_EQ(Form1->Color(), clRed); });
                 },
                 "Speicher nicht lesbar"},
    HandlerFault{"TimerTickUnderTheInfoWindow", Dispatch::Timer, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine& m) {
                     p.Menu("&Quelt-Info");
                     p.Do([&m] { m.FreeMemoryFaults = 1; });
                     p.Advance(2000);
                     p.Key(VK_ESCAPE, "\x1b");
                     p.Do([] { EXPECT_EQ(InfoFenster, nullptr); });
                 },
                 "Speicher nicht lesbar"},
    // The pop-up menu runs a loop of its own too; whether the box closes it or not, the menu
    // works afterwards.
    HandlerFault{"TimerTickUnderThePopupMenu", Dispatch::Timer, nullptr,
                 [](driver::ProgramDriver& p, FaultyMachine& m) {
                     p.OpenMenu();
                     p.Do([&m] { m.FreeMemoryFaults = 1; });
                     p.Advance(2000);
                     p.OpenMenu(true);
                     p.PickMenuEntry("&Oben links");
                     p.Do([] {
                         EXPECT_EQ(Form1->Left(), 0);
                         EXPECT_EQ(Form1->Top(), 0);
                     });
                 },
                 "Speicher nicht lesbar"}};

std::string KindName(const ::testing::TestParamInfo<HandlerException::ParamType>& info) {
    return std::string(std::get<0>(info.param).Name) +
           (std::get<1>(info.param) ? "_Standard" : "_Library");
}

std::vector<HandlerFault> Through(std::initializer_list<Dispatch> ways) {
    std::vector<HandlerFault> faults;
    for (const HandlerFault& f : Faults)
        if (std::find(ways.begin(), ways.end(), f.Through) != ways.end())
            faults.push_back(f);
    return faults;
}

INSTANTIATE_TEST_SUITE_P(
    Library, HandlerException,
    ::testing::Combine(::testing::ValuesIn(Through({Dispatch::Timer, Dispatch::Menu,
                                                    Dispatch::Window, Dispatch::Creation})),
                       ::testing::Values(false)),
    KindName);
INSTANTIATE_TEST_SUITE_P(Standard, HandlerException,
                         ::testing::Combine(::testing::ValuesIn(Through({Dispatch::Timer,
                                                                         Dispatch::Menu})),
                                            ::testing::Values(true)),
                         KindName);
// A standard exception that leaves a window's handler or a form's creation handler passes the
// window dispatch and the creation, which catch only the library's exceptions and running out of
// memory, and ends the program. Enabled with the fix.
INSTANTIATE_TEST_SUITE_P(StandardThroughWindows, HandlerException,
                         ::testing::Combine(::testing::ValuesIn(Through({Dispatch::Window,
                                                                         Dispatch::Creation})),
                                            ::testing::Values(true)),
                         KindName);

} // namespace
