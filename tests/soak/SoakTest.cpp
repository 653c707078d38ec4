// Long use of the real program on the headless screen: sampling every 2 s with changing figures,
// a system report every three minutes, and now and then the info window, the colour dialog (a
// colour chosen, which rewrites the settings file, or cancelled), a reset and a move. After a
// warm-up that takes every path once, the USER and GDI heaps, the open files and the bytes the
// process holds must come back to where they were: a leak of anything per cycle fails.
//
// VANTREL_SOAK_HOURS sets the virtual hours; by hand the default is a week. Under CTest (which
// sets VANTREL_TEST_DATA for every test it registers) the default is a few hours, short enough for
// the sanitizer build.
#include "tests/support/OpenDescriptors.h"
#include "tests/support/ProgramDriver.h"

#include "info/Info.h"
#include "monitor/FreeMemoryText.h"
#include "monitor/MemoryChangeText.h"
#include "monitor/SettingsFile.h"
#include "platform/host/FakeMachine.h"
#include "platform/vcl/classes/Conversion.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/ResourceOverride.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <random>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
#define VANTREL_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTREL_SOAK_ASAN 1
#endif
#endif
#ifdef VANTREL_SOAK_ASAN
// The sanitizer runtime's count of live allocations (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr display::Millis SampleInterval = 2000;
constexpr int SamplesPerCycle = 90; // three minutes
constexpr int CyclesPerHour = 20;
// Long enough to take every path both ways and to choose more colours than a brush keeps GDI
// brushes for, so that such caches are full before the first reading.
constexpr int WarmUpCycles = 8;
constexpr double HoursByHand = 7 * 24;
constexpr double HoursUnderCTest = 4;
// Queues and the allocator's own blocks come and go; what each cycle left behind would be many
// times this over the run.
constexpr std::size_t ByteSlack = 2048;

double SoakHours() {
    if (const char* hours = std::getenv("VANTREL_SOAK_HOURS")) {
        double value = std::atof(hours);
        if (value > 0)
            return value;
    }
    return std::getenv("VANTREL_TEST_DATA") ? HoursUnderCTest : HoursByHand;
}

#ifndef VANTREL_SOAK_ASAN
// malloc counts the chunks in its per-thread cache as in use, and how full that cache is depends
// on the last few frees: fill it for every size it holds (seven chunks of each of its 64 sizes),
// so that two readings differ only by what the program holds.
void FillAllocatorCache() {
    constexpr int Sizes = 64, PerSize = 8;
    std::array<void*, Sizes * PerSize> chunks{};
    for (int k = 0; k < Sizes; ++k)
        for (int i = 0; i < PerSize; ++i)
            chunks[std::size_t(k * PerSize + i)] = std::malloc(std::size_t(16 * k + 8));
    for (void* chunk : chunks)
        std::free(chunk);
}
#endif

std::size_t BytesInUse() {
#ifdef VANTREL_SOAK_ASAN
    // The sanitizer's allocator stands in for malloc's arenas, which then stay empty.
    return __sanitizer_get_current_allocated_bytes();
#else
    FillAllocatorCache();
    return mallinfo2().uordblks;
#endif
}

struct Figures {
    std::size_t UserHeap = 0;
    std::size_t GdiHeap = 0;
    std::size_t Files = 0;
    std::size_t Bytes = 0;
    int Components = 0;
};

Figures Measure() {
    Figures f;
    f.UserHeap = win::HeapUsed(win::Heap::User);
    f.GdiHeap = win::HeapUsed(win::Heap::Gdi);
    f.Files = testsupport::OpenDescriptors();
    f.Bytes = BytesInUse();
    f.Components = Application ? Application->ComponentCount() : -1;
    return f;
}

std::string ReadAll(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Free memory in every form the caption takes: hundreds of kilobytes, thousands, tens of
// thousands (megabytes), and the large counts of today's machines.
constexpr std::array<std::int64_t, 4> FreeMemoryBases = {
    300LL * 1024, 4LL * 1024 * 1024, 60LL * 1024 * 1024, 24LL * 1024 * 1024 * 1024};

// Appends one cycle of use to the driver at a time and checks what the program shows.
class SoakPlan {
public:
    SoakPlan(host::FakeMachine& machine, int cycles) : FMachine(machine), FCycles(cycles) {}

    bool Refill(driver::ProgramDriver& d) {
        if (FCycle == FCycles) {
            d.Do([this] { End = Measure(); });
            d.Menu("&Ende");
            ++FCycle;
            return true;
        }
        if (FCycle > FCycles)
            return false;
        Cycle(d);
        ++FCycle;
        return true;
    }

    Figures Start, End;
    int Reports = 0, InfoWindows = 0, ColoursChosen = 0, ColoursCancelled = 0, Resets = 0;
    long long Samples = 0;

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }

    void Sample(driver::ProgramDriver& d) {
        d.Do([this] {
            FFree = FreeMemoryBases[std::size_t(FRegime)] +
                    std::uniform_int_distribution<std::int64_t>(0, 3'000'000)(FRandom);
            FMachine.SetFreeMemoryBytes(FFree);
            if (Samples % 15 == 0) {
                // Now and then the heaps' own figures, else figures around the warning level.
                if (Pick(4) == 0)
                    win::ForceFreeResources(std::nullopt);
                else
                    win::ForceFreeResources(std::array<unsigned, 3>{
                        unsigned(Pick(101)), unsigned(Pick(101)), unsigned(Pick(101))});
            }
            ++Samples;
        });
        d.Advance(SampleInterval);
    }

    void Cycle(driver::ProgramDriver& d) {
        bool warmUp = FCycle < WarmUpCycles;
        FRegime = FCycle % int(FreeMemoryBases.size());
        for (int s = 0; s < SamplesPerCycle; ++s) {
            if (s == 0) {
                d.Menu("&SystemInfo...");
                ++Reports;
            }
            if (s == 30 && (warmUp || Pick(3) == 0)) {
                // Open over one sample, closed by either key.
                d.Menu("&Quelt-Info");
                Sample(d);
                ++s;
                if ((warmUp ? FCycle : Pick(2)) % 2 == 0)
                    d.Key(VK_ESCAPE, "\x1b");
                else
                    d.Key(VK_RETURN, "\r");
                ++InfoWindows;
            }
            if (s == 50 && (warmUp || Pick(3) == 0)) {
                d.Menu("&Farbe");
                // In the warm-up: cancelled once, else a new colour each time.
                if (warmUp ? FCycle != 1 : Pick(2) == 0) {
                    TColor colour = TColorDialog::BasicColors()[std::size_t(
                        warmUp ? FCycle : Pick(TColorDialog::BasicColorCount))];
                    d.ChooseColour(colour);
                    d.Do([colour] {
                        EXPECT_EQ(Form1->Color(), colour);
                        EXPECT_EQ(ReadAll(SettingsFileName), SettingsFileBytes(colour));
                    });
                    ++ColoursChosen;
                } else {
                    d.CancelColourDialog();
                    ++ColoursCancelled;
                }
            }
            if (s == 70 && (warmUp || Pick(4) == 0)) {
                if (Pick(2) == 0)
                    d.Key(VK_ESCAPE, "\x1b");
                else
                    d.Menu("&Z\xc3\xa4hler auf 0");
                d.Do([this] { FReference = FFree; });
                ++Resets;
            }
            if (s == 80 && (warmUp || Pick(6) == 0))
                d.Menu(Pick(2) == 0 ? "&Oben links" : "&Unten rechts");
            Sample(d);
        }
        d.Do([this] {
            // The last sample is on show, the report and the windows are gone.
            EXPECT_EQ(Form1->Panel4->Caption(), FreeMemoryText(FFree));
            EXPECT_EQ(Form1->Panel6->Caption(), MemoryChangeText(FFree - FReference));
            EXPECT_FALSE(Form1->Marquee1->Visible());
            EXPECT_FALSE(Form1->Marquee1->Active());
            EXPECT_EQ(InfoFenster, nullptr);
        });
        if (FCycle == WarmUpCycles - 1)
            d.Do([this] { Start = Measure(); });
    }

    host::FakeMachine& FMachine;
    int FCycles;
    int FCycle = 0;
    int FRegime = 0;
    std::int64_t FFree = 16LL * 1024 * 1024; // the machine's first reading
    std::int64_t FReference = 16LL * 1024 * 1024;
    std::mt19937 FRandom{20261222};
};

TEST(Soak, LongUseLeavesHeapsFilesAndMemoryWhereTheyWere) {
    double hours = SoakHours();
    int cycles = std::max(WarmUpCycles + 2, int(hours * CyclesPerHour + 0.5));
    driver::WorkDirectory work;
    ASSERT_TRUE(work.Made());

    auto machine = std::make_unique<host::FakeMachine>();
    host::FakeMachine& fake = *machine;
    SoakPlan plan(fake, cycles);
    driver::ProgramDriver program(std::move(machine));
    program.SetRefill([&](driver::ProgramDriver& d) { return plan.Refill(d); });

    auto started = std::chrono::steady_clock::now();
    int code = program.Run();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    win::ForceFreeResources(std::nullopt);

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(program.Failures().empty()) << program.Failures().front();
    for (const auto& box : program.Boxes())
        ADD_FAILURE() << "a message box: \"" << box.Text << "\" captioned \"" << box.Caption
                      << "\"";

    double virtualHours = double(plan.Samples) * SampleInterval / 3.6e6;
    std::printf("soak: %.1f virtual hours (%d cycles, %lld samples, %d reports, %d info windows, "
                "%d colours chosen, %d cancelled, %d resets) in %.2f s\n",
                virtualHours, cycles, plan.Samples, plan.Reports, plan.InfoWindows,
                plan.ColoursChosen, plan.ColoursCancelled, plan.Resets, wall);
    std::printf("soak: USER heap %zu -> %zu bytes, GDI heap %zu -> %zu bytes, open files %zu -> "
                "%zu, bytes in use %zu -> %zu, components %d -> %d\n",
                plan.Start.UserHeap, plan.End.UserHeap, plan.Start.GdiHeap, plan.End.GdiHeap,
                plan.Start.Files, plan.End.Files, plan.Start.Bytes, plan.End.Bytes,
                plan.Start.Components, plan.End.Components);

    ASSERT_EQ(plan.Samples, (long long)cycles * SamplesPerCycle) << "the run stopped early";
    EXPECT_EQ(plan.End.UserHeap, plan.Start.UserHeap);
    EXPECT_EQ(plan.End.GdiHeap, plan.Start.GdiHeap);
    EXPECT_EQ(plan.End.Files, plan.Start.Files);
    EXPECT_EQ(plan.End.Components, plan.Start.Components);
    EXPECT_LE(plan.End.Bytes, plan.Start.Bytes + ByteSlack) << "bytes in use grew";
}

} // namespace
