/*
 * Tests the timer component on the display's virtual clock, which win::RunFor moves forward, so
 * tick times can be compared exactly. A timer takes a platform timer only while it is enabled, has
 * a handler and has an interval other than 0, and each of the three setters can be the one that
 * completes these conditions. A second fixture uses up the platform's timers beforehand to show
 * how a setter, or the form reader calling it, reports that none is left. The last test lets a
 * handler throw and answers the message box from the screen's idle handler.
 */
#include "tests/support/ControlsFixture.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/Timer.h"
#include "platform/vcl/streaming/FormReader.h"

#include <vector>

namespace {

class TimerTest : public ControlsFixture {
protected:
    // The handler captures the fixture and notes the virtual time of each tick in Ticks.
    TNotifyEvent Recorder() {
        return TNotifyEvent::Lambda([this](TObject*) { Ticks.push_back(Screen->Now()); });
    }
    std::vector<display::Millis> Ticks;
};

TEST_F(TimerTest, TicksAtExactVirtualTimes) {
    auto* timer = new TTimer(Form);
    timer->SetInterval(150);
    timer->SetOnTimer(Recorder());
    win::RunFor(700);
    // The next tick would be due at 750, after the 700 that were run.
    EXPECT_EQ(Ticks, (std::vector<display::Millis>{150, 300, 450, 600}));
    // A new interval starts counting afresh from now.
    timer->SetInterval(1000);
    win::RunFor(1500);
    // Counted from the change at 700, the first tick of the new interval comes at 1700; the one
    // after, at 2700, lies beyond the end at 2200.
    EXPECT_EQ(Ticks.back(), 1700);
    EXPECT_EQ(Ticks.size(), 5u);
}

TEST_F(TimerTest, HoldsAPlatformTimerOnlyWhenItCanTick) {
    struct Case {
        const char* What;
        bool Enabled;
        bool Handler;
        unsigned Interval;
        bool Holds;
    };
    const Case cases[] = {
        {"enabled with handler", true, true, 100, true},
        {"disabled", false, true, 100, false},
        {"no handler", true, false, 100, false},
        {"interval 0", true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Ticks.clear();
        auto* timer = new TTimer(Form);
        timer->SetEnabled(c.Enabled);
        timer->SetInterval(c.Interval);
        if (c.Handler)
            timer->SetOnTimer(Recorder());
        EXPECT_EQ(timer->Running(), c.Holds);
        // This asks for the next deadline of any platform timer, so it also shows that nothing
        // else on the form holds one.
        EXPECT_EQ(win::NextTimerDeadline().has_value(), c.Holds);
        win::RunFor(250);
        // 250 ms hold two ticks of a 100 ms timer. The clock runs on from case to case, so the
        // ticks are counted and their times left out.
        EXPECT_EQ(Ticks.size(), c.Holds ? 2u : 0u);
        timer->Free();
        EXPECT_FALSE(win::NextTimerDeadline().has_value());
    }
}

TEST_F(TimerTest, DisablingStopsTheTicksAndEnablingStartsAfresh) {
    auto* timer = new TTimer(Form);
    timer->SetInterval(100);
    timer->SetOnTimer(Recorder());
    win::RunFor(250);
    timer->SetEnabled(false);
    win::RunFor(500);
    timer->SetEnabled(true);
    win::RunFor(150);
    // The 50 ms that had passed since the tick at 200 are not carried over. The timer is enabled
    // again at 250 + 500 = 750, ticks at 850, and the run ends at 900, before the next.
    EXPECT_EQ(Ticks, (std::vector<display::Millis>{100, 200, 850}));
}

// A form class whose form file binds a timer's handler by name.
class TTimerForm : public TComponent {
public:
    using TComponent::TComponent;
    // The body is empty because the test needs only a method that the form text can name.
    void Timer1Timer(TObject*) {}
};

[[maybe_unused]] const bool TimerFormRegistered =
    TClassInfo::Register<TTimerForm, TComponent>("TTimerForm")
        .Method("Timer1Timer", &TTimerForm::Timer1Timer);

class FullTimerTableTest : public TimerTest {
protected:
    // Takes both of the platform's two timer slots, so that a TTimer finds none free. SetTimer
    // returns 0 when it fails, hence the checks.
    void SetUp() override {
        Start({.TimerSlots = 2});
        ASSERT_NE(SetTimer(nullptr, 0, 5000, nullptr), 0u);
        ASSERT_NE(SetTimer(nullptr, 0, 5000, nullptr), 0u);
    }
};

TEST_F(FullTimerTableTest, NoTimerLeftRaisesOutOfResourcesFromTheSetter) {
    struct Case {
        const char* What;
        std::function<void(TTimer*)> Setter; // on a timer that holds none
    };
    const std::vector<Case> cases = {
        {"handler", [this](TTimer* t) { t->SetOnTimer(Recorder()); }},
        {"enabled",
         [this](TTimer* t) {
             // Disabled first, so that setting the handler does not ask for a platform timer yet
             // and the failure comes from SetEnabled.
             t->SetEnabled(false);
             t->SetOnTimer(Recorder());
             t->SetEnabled(true);
         }},
        {"interval",
         [this](TTimer* t) {
             // An interval of 0 puts off the request in the same way, until SetInterval(10).
             t->SetInterval(0);
             t->SetOnTimer(Recorder());
             t->SetInterval(10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TTimer timer(nullptr);
        try {
            c.Setter(&timer);
            ADD_FAILURE() << "no exception";
        } catch (const EOutOfResources& e) {
            EXPECT_EQ(e.Message(), "Nicht genügend Timer verfügbar");
        }
        // A setter that failed must not leave the timer looking as if it ran.
        EXPECT_FALSE(timer.Running());
    }
}

TEST_F(FullTimerTableTest, ReadingAHandlerWithNoTimerLeftIsAReadErrorOfThatProperty) {
    TTimerForm root(nullptr);
    const char* text = "object TimerForm: TTimerForm\n"
                       "  object Timer1: TTimer\n"
                       "    Interval = 2000\n"
                       "    OnTimer = Timer1Timer\n"
                       "  end\n"
                       "end\n";
    try {
        ReadComponentRes(&root, text);
        ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Nicht genügend Timer verfügbar");
        // Reading the interval succeeds, as there is no handler yet; the handler completes the
        // conditions, so the error names OnTimer.
        EXPECT_EQ(e.PropertyPath(), "Timer1.OnTimer");
    }
}

TEST_F(TimerTest, AnExceptionFromTheHandlerIsShownOnceAndTheTimerGoesOn) {
    std::vector<win::OpenMessageBox> shown;
    // Returns false while no box is open, meaning there was nothing to do. The box is noted before
    // the press, which closes it.
    Screen->SetIdleHandler([&shown](display::HeadlessBackend&) {
        auto boxes = win::OpenMessageBoxes();
        if (boxes.empty())
            return false;
        shown.push_back(boxes.back());
        return bool(win::PressMessageBoxButton(boxes.back().Window, IDOK));
    });
    auto* timer = new TTimer(Form);
    timer->SetInterval(100);
    timer->SetOnTimer(TNotifyEvent::Lambda([this](TObject*) {
        // Noted before the throw, so the tick that fails, the second one at 200, is counted too.
        Ticks.push_back(Screen->Now());
        if (Ticks.size() == 2)
            throw EConvertError("'x' ist kein gültiger Integerwert");
    }));
    win::RunFor(200); // the box waits for an answer once the virtual time is used up
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, "'x' ist kein gültiger Integerwert.");
    EXPECT_EQ(shown[0].Caption, "Vantrel");
    EXPECT_EQ(shown[0].Type & MB_ICONSTOP, MB_ICONSTOP);
    win::RunFor(300);
    // The ticks at 300, 400 and 500 show that the failure at 200 neither stopped the timer nor
    // shifted its rhythm.
    EXPECT_EQ(Ticks, (std::vector<display::Millis>{100, 200, 300, 400, 500}));
    EXPECT_TRUE(timer->Running());
}

} // namespace
