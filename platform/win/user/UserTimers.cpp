// Timers: a finite table; WM_TIMER is made only when nothing else is pending, at most one per
// timer, and the next tick is counted from when the last one was taken (missed ticks drop).
#include "platform/win/kernel/Heaps.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/MessagePump.h"
#include "platform/win/user/UserState.h"

#include <algorithm>
#include <span>

namespace win {

namespace {

// The slots ever taken; the rest of the table has never held a timer.
std::span<std::optional<Timer>> UsedSlots() {
    // Freed slots below the mark are included, so callers must test each one.
    UserState& u = User();
    return {u.Timers.data(), std::min(u.TimersUsed, u.Timers.size())};
}

// Ids count per window: two windows may both use id 1, and timers without a window form a group of
// their own.
bool SameTimer(const Timer& t, HWND hwnd, UINT id) {
    return t.Hwnd == hwnd && t.Id == id;
}

std::optional<Timer>* FindTimer(HWND hwnd, UINT id) {
    for (auto& slot : UsedSlots())
        if (slot && SameTimer(*slot, hwnd, id))
            return &slot;
    return nullptr;
}

UINT FreshThreadTimerId() {
    UserState& u = User();
    for (;;) {
        // Zero is skipped on wrap-around because SetTimer returns it for failure. The loop ends
        // because the finite table cannot hold every id.
        UINT id = u.NextTimerId++;
        if (u.NextTimerId == 0)
            u.NextTimerId = 1;
        if (id != 0 && !FindTimer(nullptr, id))
            return id;
    }
}

// The slot must hold a timer: each release answers one HeapCharge made in SetTimer.
void Free(std::optional<Timer>& slot) {
    slot.reset();
    HeapRelease(HeapRecord::Timer);
}

} // namespace

std::optional<MSG> TakeTimer(HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    MSG probe;
    probe.message = WM_TIMER;
    display::Millis now = Backend().Now();
    std::optional<Timer>* due = nullptr;
    for (auto& slot : UsedSlots()) {
        if (!slot || slot->Deadline > now)
            continue;
        probe.hwnd = slot->Hwnd;
        // A filter names a window, so timers without one are passed over.
        if (filter && !slot->Hwnd)
            continue;
        if (!Matches(probe, filter, filterMin, filterMax))
            continue;
        // The longest overdue timer wins; on equal deadlines the lower slot does.
        if (!due || slot->Deadline < (*due)->Deadline)
            due = &slot;
    }
    if (!due)
        return std::nullopt;
    Timer& t = **due;
    MSG m;
    m.hwnd = t.Hwnd;
    m.message = WM_TIMER;
    m.wParam = t.Id;
    m.lParam = reinterpret_cast<LPARAM>(t.Proc);
    // A timer of 100 ms due at 1000 but taken at 1250 is next due at 1350. When only peeked at, it
    // stays due.
    if (remove)
        t.Deadline = now + t.Interval;
    return m;
}

// Empty without timers; the result may already lie in the past.
std::optional<display::Millis> EarliestDeadline() {
    std::optional<display::Millis> best;
    for (const auto& slot : UsedSlots())
        if (slot && (!best || slot->Deadline < *best))
            best = slot->Deadline;
    return best;
}

void KillWindowTimers(HWND hwnd) {
    for (auto& slot : UsedSlots())
        if (slot && slot->Hwnd == hwnd)
            Free(slot);
}

void KillAllTimers() {
    for (auto& slot : UsedSlots())
        if (slot)
            Free(slot);
}

} // namespace win

using namespace win;

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
    UserState* u = UserIfRunning();
    if (!u || (hwnd && !LookUp(hwnd)))
        return 0;
    UINT interval = std::max(elapseMs, MinimumTimerInterval);
    display::Millis now = Backend().Now();
    // The same timer again only changes it.
    if (hwnd || id) {
        if (std::optional<Timer>* existing = FindTimer(hwnd, id)) {
            (*existing)->Interval = interval;
            (*existing)->Proc = proc;
            (*existing)->Deadline = now + interval;
            WakeWaiting();
            // Zero would mean failure, so a window's timer with id 0 reports 1. It is still stored
            // under 0, the id that WM_TIMER carries and KillTimer needs.
            return hwnd ? (id ? id : 1) : id;
        }
    }
    auto free = std::find_if(u->Timers.begin(), u->Timers.end(),
                             [](const std::optional<Timer>& s) { return !s.has_value(); });
    // The charge is tried only once a slot is found, so a full table charges nothing.
    if (free == u->Timers.end() || !HeapCharge(HeapRecord::Timer))
        return 0;
    Timer t;
    t.Hwnd = hwnd;
    // Without a window, an unknown id is replaced by a fresh one, which the caller must keep for
    // KillTimer.
    t.Id = hwnd ? id : FreshThreadTimerId();
    t.Interval = interval;
    t.Proc = proc;
    t.Deadline = now + interval;
    *free = t;
    // Filling slot 2 raises the mark to at least 3; otherwise UsedSlots would miss the new timer.
    u->TimersUsed = std::max(u->TimersUsed, std::size_t(free - u->Timers.begin()) + 1);
    // A wait in progress may have been given a later deadline than this timer's.
    WakeWaiting();
    return hwnd ? (id ? id : 1) : t.Id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    if (!UserIfRunning())
        return FALSE;
    std::optional<Timer>* t = FindTimer(hwnd, id);
    if (!t)
        return FALSE;
    Free(*t);
    return TRUE;
}
