// The cost of one sampling tick of the real main window on the headless screen: the timer's
// message, the handler's readings and captions, the repaint of what changed and its presentation.
// An hour of virtual sampling (1800 ticks of 2 s) runs per repetition, on a machine whose free
// memory changes at every tick and whose resource figures change every half minute.
//
//     sampling_bench                      figures, one hour per repetition
//     valgrind --tool=callgrind --toggle-collect='*OneSamplingTick*' sampling_bench
//                                         instructions of the 1800 ticks (divide by 1800)
#include "bench/HeapCounter.h"
#include "bench/InstructionCounter.h"

#include "monitor/Form1.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/user/ResourceOverride.h"
#include "testing/HeadlessSystem.h"
#include "testing/LoopDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int TicksPerHour = 1800;
constexpr display::Millis TimerInterval = 2000;
constexpr int TicksPerResourceChange = 15;

// Free memory at a tick: about 12 MB, so that the caption takes the megabyte form, and a
// different kilobyte count at every tick, so that both memory captions really change.
std::int64_t FreeBytesAt(int tick) {
    return 12LL * 1024 * 1024 + std::int64_t(tick) * 7919 % 2048 * 1024 + tick % 1000;
}

// Resource figures in turn, some below the warning threshold of 30, so that the gauges change
// their length and colour now and then.
constexpr std::array<std::array<unsigned, 3>, 5> ResourceFigures = {{
    {88, 88, 92},
    {52, 52, 71},
    {29, 29, 64},
    {31, 45, 31},
    {75, 90, 75},
}};

std::unique_ptr<host::FakeMachine> MachineAtTheStart() {
    auto machine = std::make_unique<host::FakeMachine>();
    machine->SetFreeMemoryBytes(FreeBytesAt(0));
    return machine;
}

// The window system on a headless 640 x 480 screen with the installed faces, a machine the
// benchmark sets and the resource figures it forces.
struct SampledSystem {
    win::HeadlessSystem System{{.RealFonts = true}, MachineAtTheStart()};
    display::HeadlessBackend* Screen = &System.Screen();
    host::FakeMachine* Machine = &System.Machine();

    SampledSystem() { win::ForceFreeResources(ResourceFigures[0]); }
    ~SampledSystem() { win::ForceFreeResources(std::nullopt); }
};

// One tick of the sampling timer with all it causes; a function of its own so that callgrind can
// count it alone.
[[gnu::noinline]] void OneSamplingTick() {
    win::RunFor(TimerInterval);
}

void SetMachineFor(SampledSystem& system, int tick) {
    system.Machine->SetFreeMemoryBytes(FreeBytesAt(tick));
    if (tick % TicksPerResourceChange == 0)
        win::ForceFreeResources(
            ResourceFigures[std::size_t(tick / TicksPerResourceChange) % ResourceFigures.size()]);
}

void BM_SamplingTick(benchmark::State& state) {
    SampledSystem system;
    bench::InstructionCounter instructions;
    RunApplication([&] {
        Application->SetTitle("Vantrel");
        Application->CreateForm(Form1);
        Form1->Show();
        win::PumpPending(); // the window is up: shown, painted and presented once

        const display::HeadlessBackend::SurfaceState* surface =
            system.Screen->Find(win::SurfaceOf(Form1->Handle()));
        raster::Rect window = surface ? surface->Params.Bounds : raster::Rect{};
        long long windowPixels = (long long)window.Width() * window.Height();

        std::vector<double> seconds;
        seconds.reserve(TicksPerHour);
        std::vector<long long> tickPixelCounts;
        tickPixelCounts.reserve(TicksPerHour);
        bench::HeapCounts firstTick, laterTicks;
        long long pixels = 0, presents = 0, maxPixels = 0;
        std::uint64_t retired = 0;
        int tick = 0, slowestTick = 0, memoryCaptionChanges = 0;
        std::string lastMemoryCaption = Form1->Panel4->Caption();
        double slowest = 0;
        for (auto _ : state) {
            ++tick;
            SetMachineFor(system, tick);
            long long pixelsBefore = system.Screen->PresentedPixels();
            long presentsBefore = system.Screen->PresentCount();
            bench::HeapCounts heapBefore = bench::HeapCountsNow();
            std::uint64_t instructionsBefore = instructions.Read();
            auto start = std::chrono::steady_clock::now();

            OneSamplingTick();

            auto end = std::chrono::steady_clock::now();
            std::uint64_t instructionsAfter = instructions.Read();
            bench::HeapCounts heap = bench::HeapCountsNow() - heapBefore;
            double elapsed = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(elapsed);
            seconds.push_back(elapsed);
            if (elapsed > slowest) {
                slowest = elapsed;
                slowestTick = tick;
            }
            retired += instructionsAfter - instructionsBefore;
            long long tickPixels = system.Screen->PresentedPixels() - pixelsBefore;
            pixels += tickPixels;
            maxPixels = std::max(maxPixels, tickPixels);
            tickPixelCounts.push_back(tickPixels);
            presents += system.Screen->PresentCount() - presentsBefore;
            if (Form1->Panel4->Caption() != lastMemoryCaption) {
                ++memoryCaptionChanges;
                lastMemoryCaption = Form1->Panel4->Caption();
            }
            bench::HeapCounts& into = tick == 1 ? firstTick : laterTicks;
            into.Allocations += heap.Allocations;
            into.Bytes += heap.Bytes;
            into.Large += heap.Large;
        }

        double ticks = double(std::max(tick, 1));
        double laterCount = double(std::max(tick - 1, 1));
        std::sort(seconds.begin(), seconds.end());
        auto& c = state.counters;
        c["median_us"] = seconds.empty() ? 0 : seconds[seconds.size() / 2] * 1e6;
        c["max_us"] = seconds.empty() ? 0 : seconds.back() * 1e6;
        c["slowest_tick"] = slowestTick;
        c["allocs_tick1"] = double(firstTick.Allocations);
        c["allocs/tick_after"] = double(laterTicks.Allocations) / laterCount;
        c["bytes/tick_after"] = double(laterTicks.Bytes) / laterCount;
        c["large_allocs_after"] = double(laterTicks.Large);
        // Shows that the free-memory caption really changed at every tick.
        c["memory_caption_changes"] = memoryCaptionChanges;
        c["presents/tick"] = double(presents) / ticks;
        c["px/tick"] = double(pixels) / ticks;
        std::sort(tickPixelCounts.begin(), tickPixelCounts.end());
        c["px_median_tick"] =
            tickPixelCounts.empty() ? 0 : double(tickPixelCounts[tickPixelCounts.size() / 2]);
        c["px_max_tick"] = double(maxPixels);
        c["window_w"] = window.Width();
        c["window_h"] = window.Height();
        c["window_px"] = double(windowPixels);
        c["share_%"] = windowPixels ? 100.0 * double(pixels) / ticks / double(windowPixels) : 0;
        if (instructions.Available())
            c["instr/tick"] = double(retired) / ticks;
    });
}

BENCHMARK(BM_SamplingTick)
    ->Name("SamplingTick/hour")
    ->Iterations(TicksPerHour)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
