/*
 * Checks the system calls for free memory, processor flags, tick count and directories, and the
 * bookkeeping of the two resource heaps. The Kernel tests set values on a fake machine and display
 * and look at what the calls report, including how often the machine was asked. The heap tests
 * charge records until the heap refuses and compare the used bytes and the free percentages. Heap
 * use outlives a single call, so those tests give back or reset what they charged.
 */
#include "tests/support/HeadlessFixture.h"

#include "platform/win/kernel/Heaps.h"
#include "testing/LoopDriver.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

using Kernel = testsupport::HeadlessFixture;

// What a timer's handler sees of the free memory: two calls, with the machine changing between.
struct TickReadings {
    // Free repeats the amount last set on the machine, so that the handler can raise it by a known
    // step. Seen gets two entries per tick.
    host::FakeMachine* Machine = nullptr;
    std::int64_t Free = 0;
    std::vector<std::int64_t> Seen;
};
// A timer procedure has no parameter for the caller's own data, so the handler finds its readings
// here. It is set only while the test below runs its loop.
TickReadings* Tick = nullptr;

// The memory changes between the two calls, so equal readings can only come from a value kept for
// the message.
void ReadTwice(HWND, UINT, UINT, DWORD) {
    Tick->Seen.push_back(GetFreeSpace(0));
    Tick->Free += 4096;
    Tick->Machine->SetFreeMemoryBytes(Tick->Free);
    Tick->Seen.push_back(GetFreeSpace(0));
}

TEST_F(Kernel, FreeSpaceIsReadOnceForTheMessageBeingDispatched) {
    TickReadings readings{Machine, 1'000'000, {}};
    Tick = &readings;
    Machine->SetFreeMemoryBytes(readings.Free);
    ASSERT_NE(SetTimer(nullptr, 0, 2000, ReadTwice), 0u);
    int before = Machine->FreeMemoryReads();
    // A timer of 2000 ms fires twice in 4000 ms, which makes the four readings expected below.
    win::RunFor(4000);
    Tick = nullptr;
    // Each tick: one reading for both calls.
    ASSERT_EQ(readings.Seen.size(), 4u);
    // The first tick sees 1,000,000 twice although it raised the figure to 1,004,096 in between.
    // The second tick sees 1,004,096 twice.
    EXPECT_EQ(readings.Seen[0], readings.Seen[1]);
    EXPECT_EQ(readings.Seen[2], readings.Seen[3]);
    // The next message reads again and sees what changed since.
    EXPECT_EQ(readings.Seen[2], readings.Seen[0] + 4096);
    // Four calls in two messages cost two readings of the machine.
    EXPECT_EQ(Machine->FreeMemoryReads() - before, 2);
    // Outside of a message every call reads.
    Machine->SetFreeMemoryBytes(77);
    EXPECT_EQ(GetFreeSpace(0), 77);
}

TEST_F(Kernel, FreeSpaceIsTheMachinesFigureReadAfreshEveryTime) {
    const std::int64_t big = 48LL * 1024 * 1024 * 1024; // more than 32 bits can hold
    Machine->SetFreeMemoryBytes(big);
    // Counted from here, because setting up the fixture may already have read the figure.
    int reads = Machine->FreeMemoryReads();
    EXPECT_EQ(GetFreeSpace(0), big);
    Machine->SetFreeMemoryBytes(1234);
    EXPECT_EQ(GetFreeSpace(0), 1234);
    EXPECT_EQ(Machine->FreeMemoryReads(), reads + 2);
}

TEST_F(Kernel, WindowsFlagsClaimProtectedEnhancedModeAndNever286) {
    DWORD flags = GetWinFlags();
    EXPECT_TRUE(flags & WF_PMODE);
    EXPECT_TRUE(flags & WF_ENHANCED);
    EXPECT_FALSE(flags & WF_CPU286);
    EXPECT_FALSE(flags & WF_STANDARD);
#if defined(__i386__) || defined(__x86_64__)
    EXPECT_TRUE(flags & WF_CPU486);
#endif
}

TEST_F(Kernel, TickCountIsTheDisplaysClock) {
    EXPECT_EQ(GetTickCount(), 0u);
    Screen->Advance(2500);
    Screen->Wait(2500);
    EXPECT_EQ(GetTickCount(), 2500u);
}

using DirectoryCall = UINT (*)(LPSTR, UINT);

TEST_F(Kernel, DirectoryBuffersFollowThePlatformsRules) {
    // 300 characters, which need 301 bytes with the terminating zero.
    const std::string longPath = "/" + std::string(299, 'x');
    // On success the result is the length without the terminating zero; when the buffer is missing
    // or too small it is the size needed, with the zero. So "/usr" gives 4 with a size of 5, but 5
    // with a size of 4. A failed call leaves an empty string if there is room for at least one
    // byte, and never part of a path.
    const struct {
        const char* Name;
        std::string Path;
        UINT Size;
        bool NullBuffer;
        UINT Result;
        const char* Buffer; // what the buffer holds afterwards (nullptr: untouched)
    } cases[] = {
        {"fits", "/usr", 255, false, 4, "/usr"},
        {"fits exactly with its zero", "/usr", 5, false, 4, "/usr"},
        {"one byte short", "/usr", 4, false, 5, ""},
        {"size 1", "/usr", 1, false, 5, ""},
        {"size 0", "/usr", 0, false, 5, nullptr},
        {"no buffer", "/usr", 255, true, 5, nullptr},
        {"longer than the program's buffer", longPath, 255, false, 301, ""},
        {"umlauts are bytes",
         "/opt/Pr\xC3\xBC"
         "fung",
         255, false, 13,
         "/opt/Pr\xC3\xBC"
         "fung"},
        {"a UTF-8 character is never cut", "/opt/\xC3\xBC", 7, false, 8, ""},
        {"no directory", "", 255, false, 0, ""},
    };
    const struct {
        const char* Name;
        DirectoryCall Call;
        bool System;
    } calls[] = {{"GetWindowsDirectory", GetWindowsDirectory, false},
                 {"GetSystemDirectory", GetSystemDirectory, true}};
    for (const auto& call : calls)
        for (const auto& c : cases) {
            if (call.System)
                Machine->SetSystemDirectory(c.Path);
            else
                Machine->SetWindowsDirectory(c.Path);
            char buf[400];
            // A known filling makes it visible which bytes the call wrote.
            std::memset(buf, '#', sizeof buf);
            UINT got = call.Call(c.NullBuffer ? nullptr : buf, c.Size);
            EXPECT_EQ(got, c.Result) << call.Name << ": " << c.Name;
            if (c.Buffer) {
                EXPECT_STREQ(buf, c.Buffer) << call.Name << ": " << c.Name;
            } else {
                EXPECT_EQ(buf[0], '#') << call.Name << ": " << c.Name;
            }
            // buf[c.Size] is the first byte the call may not touch. The check keeps the index
            // itself inside the buffer.
            if (c.Size < sizeof buf) {
                EXPECT_EQ(buf[c.Size], '#') << call.Name << ": " << c.Name << " wrote past size";
            }
        }
}

TEST_F(Kernel, ResourcesAreTheFreeSharesOfTheTwoHeaps) {
    // A fresh system shows what a desktop with a few programs showed.
    for (UINT which : {GFSR_SYSTEMRESOURCES, GFSR_GDIRESOURCES, GFSR_USERRESOURCES}) {
        // A range and not an exact figure, so that the records charged at startup can change a
        // little without breaking the test.
        EXPECT_GE(GetFreeSystemResources(which), 75u) << which;
        EXPECT_LE(GetFreeSystemResources(which), 95u) << which;
    }
    // An unknown selector gives 0, which looks the same as a full heap.
    EXPECT_EQ(GetFreeSystemResources(3), 0u);
    EXPECT_EQ(GetFreeSystemResources(1000), 0u);

    // Fill the USER heap: USER and system fall to 0, GDI stays.
    const unsigned gdi = GetFreeSystemResources(GFSR_GDIRESOURCES);
    const std::size_t userBefore = win::HeapUsed(win::Heap::User);
    int charged = 0;
    while (win::HeapCharge(win::HeapRecord::Timer))
        ++charged;
    // A timer record takes 16 bytes, so the number of successful charges is the free space divided
    // by 16, rounded down. A rest of under 16 bytes can stay free and still shows as 0 percent.
    EXPECT_EQ(std::size_t(charged), (win::HeapSize - userBefore) / 16);
    EXPECT_EQ(GetFreeSystemResources(GFSR_USERRESOURCES), 0u);
    EXPECT_EQ(GetFreeSystemResources(GFSR_SYSTEMRESOURCES), 0u);
    EXPECT_EQ(GetFreeSystemResources(GFSR_GDIRESOURCES), gdi);
    // Releases exactly as many records as were charged, so that the heap is back at its earlier
    // level for whatever runs next.
    for (int i = 0; i < charged; ++i)
        win::HeapRelease(win::HeapRecord::Timer);
    EXPECT_EQ(win::HeapUsed(win::Heap::User), userBefore);
}

TEST(Heaps, RecordsBelongToTheirHeapAndPercentagesRoundDown) {
    using win::Heap;
    using win::HeapRecord;
    const struct {
        HeapRecord Kind;
        Heap Owner;
    } kinds[] = {{HeapRecord::WindowClass, Heap::User}, {HeapRecord::Window, Heap::User},
                 {HeapRecord::Menu, Heap::User},        {HeapRecord::MenuItem, Heap::User},
                 {HeapRecord::Timer, Heap::User},       {HeapRecord::DeviceContext, Heap::Gdi},
                 {HeapRecord::Font, Heap::Gdi},         {HeapRecord::Brush, Heap::Gdi},
                 {HeapRecord::Pen, Heap::Gdi},          {HeapRecord::Bitmap, Heap::Gdi},
                 {HeapRecord::Region, Heap::Gdi}};
    // This test has no fixture to prepare the heaps, so it starts from a reset of its own.
    win::HeapReset();
    const std::size_t startup = win::HeapUsed(Heap::Gdi);
    // One charge and one release per kind: the owner grows by the record's size and shrinks back,
    // and the other heap doesn't move.
    for (const auto& k : kinds) {
        Heap other = k.Owner == Heap::User ? Heap::Gdi : Heap::User;
        std::size_t own = win::HeapUsed(k.Owner), others = win::HeapUsed(other);
        EXPECT_GT(win::RecordSize(k.Kind), 0u);
        ASSERT_TRUE(win::HeapCharge(k.Kind));
        EXPECT_EQ(win::HeapUsed(k.Owner), own + win::RecordSize(k.Kind));
        EXPECT_EQ(win::HeapUsed(other), others);
        win::HeapRelease(k.Kind);
        EXPECT_EQ(win::HeapUsed(k.Owner), own);
    }
    // Charge until the exact free share lies in the upper half of a percent (such as 49.7):
    // the figure is then the whole percent below it, not the nearest one.
    auto fraction = [] { return (win::HeapSize - win::HeapUsed(Heap::Gdi)) * 100 % win::HeapSize; };
    // The remainder is the part of a percent lost by whole division. With a size of 1000 and 497
    // free, 49700 % 1000 = 700, which means 49.7 percent; from 500 up, rounding to the nearest
    // would give a different figure.
    while (fraction() < win::HeapSize / 2)
        ASSERT_TRUE(win::HeapCharge(HeapRecord::Brush));
    std::size_t used = win::HeapUsed(Heap::Gdi);
    EXPECT_EQ(win::HeapFreePercent(Heap::Gdi), (win::HeapSize - used) * 100 / win::HeapSize);
    // A full heap is 0, never negative.
    while (win::HeapCharge(HeapRecord::DeviceContext)) {
    }
    EXPECT_EQ(win::HeapFreePercent(Heap::Gdi), 0u);
    // The brushes and device contexts above were never released one by one; the reset drops them
    // all and restores the startup level.
    win::HeapReset();
    EXPECT_EQ(win::HeapUsed(Heap::Gdi), startup);
}

} // namespace
