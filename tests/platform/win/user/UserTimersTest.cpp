// Timers on the virtual clock: exact tick times, coalescing, the order of timers due together, the
// finite table, replacing and killing, timer procedures.
#include "UserFixture.h"

#include "platform/win/kernel/Heaps.h"

namespace {

// Ticks are observed through a hook on the window's messages. TickTimes installs the hook and
// points Times at a new, empty vector, so a test can call it once per window and read only the
// ticks of the latest one.
class TimerTest : public UserFixture {
public:
    // Records the virtual time of each WM_TIMER of the window.
    void TickTimes(HWND w, UINT id) {
        // The hook and the fixture share ownership. When a later call replaces Times, a hook still
        // installed for an earlier window goes on writing to its own vector, which stays alive as
        // long as the hook does.
        auto times = std::make_shared<std::vector<display::Millis>>();
        Behaviours()[w] = [this, times, id](HWND, UINT m, WPARAM wp,
                                            LPARAM) -> std::optional<LRESULT> {
            if (m == WM_TIMER && wp == id)
                times->push_back(Screen->Now());
            return std::nullopt;
        };
        Times = times;
    }
    std::shared_ptr<std::vector<display::Millis>> Times;
};

// The clock runs on from case to case, so each tick is compared relative to the time at which the
// timer was set. The 4999 ms run stops one millisecond short of its 5000 ms timer and expects no
// tick. An interval of 0 behaves as 10 ms, giving three ticks in 35 ms.
TEST_F(TimerTest, TicksAtExactVirtualTimes) {
    struct Case {
        const char* Name;
        UINT Interval;
        display::Millis RunFor;
        std::vector<display::Millis> Expected;
    } cases[] = {
        {"sampling", 2000, 6500, {2000, 4000, 6000}},
        {"scrolling", 150, 700, {150, 300, 450, 600}},
        {"longer than the run", 5000, 4999, {}},
        {"zero is the minimum", 0, 35, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        HWND w = TopLevel(10, 10, 100, 100);
        Pump();
        display::Millis start = Screen->Now();
        TickTimes(w, 1);
        ASSERT_EQ(SetTimer(w, 1, c.Interval, nullptr), 1u) << c.Name;
        win::RunFor(c.RunFor);
        std::vector<display::Millis> relative;
        for (display::Millis t : *Times)
            relative.push_back(t - start);
        EXPECT_EQ(relative, c.Expected) << c.Name;
        // The run covers its full length even when the last tick comes earlier: in the sampling
        // case the last tick is at 6000, yet the clock must stand at 6500.
        EXPECT_EQ(Screen->Now(), start + c.RunFor) << c.Name;
        // The window goes with its timer, so nothing from this case can tick during the next one.
        DestroyWindow(w);
    }
}

// Ten periods of 100 ms pass unserved. The Pump at time 1000 delivers a single tick, and the
// following deadline is 1000 + 100 = 1100. Running 150 ms more reaches 1150, which takes in that
// tick but not the one at 1200.
TEST_F(TimerTest, TicksMissedDuringAStallAreDropped) {
    HWND w = TopLevel(10, 10, 100, 100);
    Pump();
    TickTimes(w, 1);
    SetTimer(w, 1, 100, nullptr);
    // The program is busy for a second: the clock moves without the loop running.
    Screen->Advance(1000);
    Screen->Wait(1000);
    Pump();
    ASSERT_EQ(Times->size(), 1u) << "one tick for the whole stall";
    EXPECT_EQ(win::NextTimerDeadline(), std::optional<display::Millis>(1100))
        << "the next tick counts from when the last was taken";
    win::RunFor(150);
    EXPECT_EQ(*Times, (std::vector<display::Millis>{1000, 1100}));
}

// Timer 1 is set first in both cases and only the intervals are swapped. Serving timers in the
// order they were set would satisfy the first case but fail the second, where timer 2 is due at
// 200 and timer 1 at 300.
TEST_F(TimerTest, TimersDueTogetherFireInDeadlineOrder) {
    // After a stall both timers are due at once; the earlier deadline goes first, wherever
    // either timer sits in the table.
    struct Case {
        const char* Name;
        UINT FirstSet, SecondSet; // intervals of timers 1 and 2
        std::vector<WPARAM> Expected;
    } cases[] = {
        {"the earlier deadline set first", 200, 300, {1, 2}},
        {"the earlier deadline set second", 300, 200, {2, 1}},
    };
    for (const Case& c : cases) {
        HWND w = TopLevel(10, 10, 100, 100);
        Pump();
        SetTimer(w, 1, c.FirstSet, nullptr);
        SetTimer(w, 2, c.SecondSet, nullptr);
        // The program is busy past both deadlines: the clock moves without the loop running.
        Screen->Advance(1000);
        Screen->Wait(Screen->Horizon());
        // From here the log holds just what the next Pump delivers. Each timer appears once,
        // because its next deadline counts from the moment its tick was taken.
        Log().clear();
        Pump();
        std::vector<WPARAM> order;
        for (const Logged& l : LogOf(WM_TIMER, w))
            order.push_back(l.WParam);
        EXPECT_EQ(order, c.Expected) << c.Name;
        DestroyWindow(w);
    }
}

// The fixture is restarted with three timer slots so that the table can be filled by hand. The
// heap figure is read after the window exists, which leaves timer records as the only difference
// measured below.
TEST_F(TimerTest, TheTableIsFinite) {
    win::Shutdown();
    Start({.TimerSlots = 3});
    HWND w = TopLevel(10, 10, 100, 100);
    std::size_t before = win::HeapUsed(win::Heap::User);
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 1u);
    EXPECT_EQ(SetTimer(w, 2, 100, nullptr), 2u);
    // A timer without a window takes a slot like the others. Its id is not kept and the test does
    // not kill it, so it accounts for the one record still charged at the end.
    EXPECT_NE(SetTimer(nullptr, 0, 100, nullptr), 0u);
    EXPECT_EQ(win::HeapUsed(win::Heap::User), before + 3 * win::RecordSize(win::HeapRecord::Timer));
    EXPECT_EQ(SetTimer(w, 3, 100, nullptr), 0u) << "no timer left";
    // The table is full here. The call succeeds because window and id match an existing entry,
    // which is changed in place.
    EXPECT_EQ(SetTimer(w, 1, 500, nullptr), 1u) << "changing a timer needs no new one";
    // Killing timer 2 frees the slot that timer 3, refused a moment ago, takes on the next line.
    EXPECT_TRUE(KillTimer(w, 2));
    EXPECT_EQ(SetTimer(w, 3, 100, nullptr), 3u);
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_TRUE(KillTimer(w, 3));
    EXPECT_FALSE(KillTimer(w, 3)) << "already gone";
    EXPECT_EQ(win::HeapUsed(win::Heap::User), before + win::RecordSize(win::HeapRecord::Timer));
}

// Had the first setting survived, ticks would show up at 100 and 200. Only the 300 ms interval
// counts, so a run of 700 ms gives two ticks.
TEST_F(TimerTest, SettingAnExistingTimerReplacesIt) {
    HWND w = TopLevel(10, 10, 100, 100);
    Pump();
    TickTimes(w, 1);
    SetTimer(w, 1, 100, nullptr);
    SetTimer(w, 1, 300, nullptr);
    win::RunFor(700);
    EXPECT_EQ(*Times, (std::vector<display::Millis>{300, 600}));
}

// A timer procedure is a plain function and cannot capture anything, so its calls go into this
// static list. The list outlives a single test, and a test that uses it has to clear it first.
std::vector<std::pair<HWND, UINT>>& ProcCalls() {
    static std::vector<std::pair<HWND, UINT>> calls;
    return calls;
}
void RecordingTimerProc(HWND hwnd, UINT msg, UINT id, DWORD) {
    EXPECT_EQ(msg, WM_TIMER);
    ProcCalls().emplace_back(hwnd, id);
}

// Over 320 ms timer a is due at 100, 200 and 300 and timer b at 130 and 260, which interleaves as
// a, b, a, b, a. The recorded window is null throughout because neither timer belongs to one.
TEST_F(TimerTest, TimersWithoutAWindowGetFreshIdsAndCallTheirProcedure) {
    ProcCalls().clear();
    UINT a = SetTimer(nullptr, 0, 100, RecordingTimerProc);
    UINT b = SetTimer(nullptr, 0, 130, RecordingTimerProc);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    win::RunFor(320);
    std::vector<std::pair<HWND, UINT>> expected{
        {nullptr, a}, {nullptr, b}, {nullptr, a}, {nullptr, b}, {nullptr, a}};
    EXPECT_EQ(ProcCalls(), expected);
    EXPECT_TRUE(KillTimer(nullptr, a));
    EXPECT_TRUE(KillTimer(nullptr, b));
    EXPECT_EQ(win::NextTimerDeadline(), std::nullopt);
}

// The heap figure is taken with the window present but before its timers. Afterwards it must be
// lower by exactly one window record, which shows that both timer records were given back too.
TEST_F(TimerTest, DestroyingTheWindowKillsItsTimers) {
    HWND w = TopLevel(10, 10, 100, 100);
    std::size_t before = win::HeapUsed(win::Heap::User);
    SetTimer(w, 1, 100, nullptr);
    SetTimer(w, 2, 100, nullptr);
    DestroyWindow(w);
    EXPECT_EQ(win::NextTimerDeadline(), std::nullopt);
    EXPECT_EQ(win::HeapUsed(win::Heap::User), before - win::RecordSize(win::HeapRecord::Window));
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 0u) << "a stale window gets no timer";
}

// Each of the ticks at 100, 200 and 300 starts a chain: it posts WM_USER, whose arrival
// invalidates the window, which leads to WM_PAINT. The expected list requires each chain to
// finish, posted message before paint, ahead of the next tick.
TEST_F(TimerTest, TimersWaitWhileOtherMessagesArePending) {
    HWND w = TopLevel(10, 10, 100, 100);
    Pump();
    SetTimer(w, 1, 100, nullptr);
    // Each tick posts a message; each posted message that arrives invalidates the window.
    int posted = 0;
    Behaviours()[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER && posted < 3) {
            ++posted;
            PostMessage(h, WM_USER, 0, 0);
        }
        if (m == WM_USER)
            InvalidateRect(h, nullptr, FALSE);
        return std::nullopt;
    };
    // The first Pump has already delivered the paint due from creation, and clearing the log keeps
    // that out of the sequence.
    Log().clear();
    win::RunFor(350);
    std::vector<UINT> seq = MessagesAmong({WM_TIMER, WM_USER, WM_PAINT});
    std::vector<UINT> expected{WM_TIMER, WM_USER,  WM_PAINT, WM_TIMER, WM_USER,
                               WM_PAINT, WM_TIMER, WM_USER,  WM_PAINT};
    EXPECT_EQ(seq, expected);
}

} // namespace
