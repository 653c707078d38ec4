#include "HeadlessTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace headless_test;
using display::HeadlessStall;
using display::Millis;

TEST(HeadlessClock, QueuedEventsComeFirstAndAllAtOnceWithoutMovingTime) {
    HeadlessBackend screen(640, 480);
    SurfaceId a = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, 0);
    screen.Advance(500);
    screen.Close(a);
    screen.Close(a);
    bool idleCalled = false;
    screen.SetIdleHandler([&](HeadlessBackend&) { return idleCalled = true; });
    EXPECT_EQ(screen.Wait(100).size(), 2u);
    EXPECT_EQ(screen.Now(), 0);
    EXPECT_FALSE(screen.HasPendingEvents());
    EXPECT_FALSE(idleCalled);
}

TEST(HeadlessClock, DeadlineWithinTheHorizonIsReachedWithoutTheScript) {
    const struct {
        Millis StartAt; // the clock before the wait
        Millis Horizon;
        Millis Deadline;
        Millis Expected; // the clock after it
    } cases[] = {
        {0, 0, 0, 0},          // a poll at the start
        {0, 2000, 2000, 2000}, // a timer exactly at the horizon
        {0, 5000, 2000, 2000}, // time stops at the deadline, not the horizon
        {300, 5000, 100, 300}, // a past deadline never turns the clock back
        {300, 300, 300, 300},  // a poll later on
    };
    for (const auto& c : cases) {
        HeadlessBackend screen(640, 480);
        int idleCalls = 0;
        screen.SetIdleHandler([&](HeadlessBackend&) {
            ++idleCalls;
            return false;
        });
        screen.Advance(c.StartAt);
        screen.Wait(c.StartAt);
        ASSERT_EQ(screen.Now(), c.StartAt);
        screen.Advance(c.Horizon - c.StartAt);
        EXPECT_TRUE(screen.Wait(c.Deadline).empty());
        EXPECT_EQ(screen.Now(), c.Expected) << c.Horizon << " " << c.Deadline;
        EXPECT_EQ(screen.Horizon(), c.Horizon);
        EXPECT_EQ(idleCalls, 0);
    }
}

TEST(HeadlessClock, WaitBeyondTheHorizonStallsLoudly) {
    const std::optional<Millis> deadlines[] = {std::nullopt, Millis{1000}};
    for (const auto& deadline : deadlines) {
        HeadlessBackend screen(640, 480);
        screen.Advance(250);
        EXPECT_THROW(screen.Wait(deadline), HeadlessStall);
        EXPECT_EQ(screen.Now(), 250); // time ran up to the horizon, no further
        EXPECT_TRUE(screen.Wait(screen.Now()).empty()) << "a poll never stalls";

        screen.SetIdleHandler([](HeadlessBackend&) { return false; });
        EXPECT_THROW(screen.Wait(deadline), HeadlessStall);
    }
    try {
        HeadlessBackend screen(640, 480);
        screen.Wait(std::nullopt);
        FAIL() << "no stall";
    } catch (const HeadlessStall& stall) {
        EXPECT_NE(std::string(stall.what()).find("Advance"), std::string::npos) << stall.what();
    }
}

TEST(HeadlessClock, IdleHandlerDrivesTimeAndInput) {
    HeadlessBackend screen(640, 480);
    SurfaceId a = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, 0);
    int calls = 0;
    screen.SetIdleHandler([&](HeadlessBackend& s) {
        ++calls;
        s.Advance(100);
        return true;
    });
    EXPECT_TRUE(screen.Wait(250).empty());
    EXPECT_EQ(calls, 3); // horizons 100 and 200 are short of the deadline, 300 reaches it
    EXPECT_EQ(screen.Now(), 250);
    EXPECT_EQ(screen.Horizon(), 300);

    screen.SetIdleHandler([&](HeadlessBackend& s) {
        s.Close(a);
        return true;
    });
    auto events = screen.Wait(std::nullopt);
    EXPECT_EQ(Describe(events), std::vector<std::string>{"Close " + std::to_string(a)});
    EXPECT_EQ(screen.Now(), 300); // the time given passed before the script went on
}

// Timers at 2000 and 4000 fire on the way through 5000 ms given; the script goes on at 5000, so
// that what it does next happens exactly the time it gave later.
TEST(HeadlessClock, TheScriptGoesOnAtTheHorizonWhateverFiredOnTheWay) {
    HeadlessBackend screen(640, 480);
    std::vector<Millis> calledAt;
    screen.SetIdleHandler([&](HeadlessBackend& s) {
        calledAt.push_back(s.Now());
        if (calledAt.size() > 1)
            return false;
        s.Advance(5000);
        return true;
    });
    EXPECT_TRUE(screen.Wait(2000).empty());
    EXPECT_TRUE(screen.Wait(4000).empty());
    EXPECT_EQ(screen.Now(), 4000);
    EXPECT_THROW(screen.Wait(6000), HeadlessStall);
    EXPECT_EQ(calledAt, (std::vector<Millis>{0, 5000}));
}

TEST(HeadlessClock, IdleHandlerThatNeverActsStallsAfterBoundedCalls) {
    HeadlessBackend screen(640, 480);
    int calls = 0;
    screen.SetIdleHandler([&](HeadlessBackend&) {
        ++calls;
        return true;
    });
    EXPECT_THROW(screen.Wait(std::nullopt), HeadlessStall);
    EXPECT_EQ(calls, HeadlessBackend::MaxIdleCallsWithoutProgress);

    // Some idle steps that change nothing are fine as long as progress comes.
    calls = 0;
    screen.SetIdleHandler([&](HeadlessBackend& s) {
        if (++calls == 50)
            s.Advance(10);
        return true;
    });
    EXPECT_TRUE(screen.Wait(10).empty());
    EXPECT_EQ(calls, 50);
}

TEST(HeadlessClock, IdleHandlerMayReplaceItself) {
    HeadlessBackend screen(640, 480);
    int second = 0;
    screen.SetIdleHandler([&](HeadlessBackend& s) {
        s.SetIdleHandler([&](HeadlessBackend& t) {
            ++second;
            t.Advance(5);
            return true;
        });
        return true;
    });
    EXPECT_TRUE(screen.Wait(5).empty());
    EXPECT_EQ(second, 1);
}

// The way the window layer uses the clock: a loop of GetMessage-like waits on the next timer,
// with the test's script as the idle handler.
TEST(HeadlessClock, ScriptRunsATimedProgramToItsEnd) {
    HeadlessBackend screen(640, 480);
    SurfaceId a = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, 0);
    int step = 0;
    screen.SetIdleHandler([&](HeadlessBackend& s) {
        switch (step++) {
        case 0:
            s.Advance(10000); // five ticks of a 2000 ms timer
            return true;
        case 1:
            s.Close(a);
            return true;
        default:
            return false;
        }
    });

    const Millis interval = 2000;
    Millis nextTick = interval;
    std::vector<Millis> ticks;
    bool closed = false;
    while (!closed) {
        for (const InputEvent& e : screen.Wait(nextTick))
            closed = closed || e.EventType == InputEvent::Type::Close;
        if (screen.Now() >= nextTick) {
            ticks.push_back(screen.Now());
            nextTick += interval;
        }
    }
    EXPECT_EQ(ticks, (std::vector<Millis>{2000, 4000, 6000, 8000, 10000}));
    EXPECT_EQ(screen.Now(), 10000);
    EXPECT_THROW(screen.Wait(nextTick), HeadlessStall); // the script is over
}

} // namespace
