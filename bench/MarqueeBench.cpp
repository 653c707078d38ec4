// The costs of the scrolling panel on the headless screen: rendering the text bitmap (Activate),
// one scroll tick (the timer's step, the invalidation of the inner rectangle, the paint's block
// copy and the presentation), and what a whole run of 112 ticks allocates.
//
//     marquee_bench                       figures
//     valgrind --tool=callgrind --toggle-collect='*OneScrollTick*' marquee_bench
//         --benchmark_filter=ScrollTick   (one line) instructions of the ticks, divided by the
//                                         iterations
#include "bench/HeapCounter.h"
#include "bench/InstructionCounter.h"

#include "components/Marquee.h"
#include "platform/vcl/forms/Form.h"
#include "testing/HeadlessSystem.h"
#include "testing/LoopDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

// GDI bitmaps made while the benchmark runs. The link wraps the two calls that make them
// (GNU ld's --wrap, see CMakeLists.txt), so that every bitmap a TBitmap takes is counted.
long long BitmapsMade = 0;

} // namespace

extern "C" {
HBITMAP __real__Z12CreateBitmapiijjPKv(int, int, UINT, UINT, const void*);
HBITMAP __real__Z22CreateCompatibleBitmapP5HDC__ii(HDC, int, int);

HBITMAP __wrap__Z12CreateBitmapiijjPKv(int width, int height, UINT planes, UINT bits,
                                       const void* pixels) {
    ++BitmapsMade;
    return __real__Z12CreateBitmapiijjPKv(width, height, planes, bits, pixels);
}
HBITMAP __wrap__Z22CreateCompatibleBitmapP5HDC__ii(HDC dc, int width, int height) {
    ++BitmapsMade;
    return __real__Z22CreateCompatibleBitmapP5HDC__ii(dc, width, height);
}
}

namespace {

constexpr display::Millis TickInterval = 150;
constexpr int TicksPerRun = 112;

// The ten lines of the system report as the program shows them.
constexpr const char* ReportLines[] = {
    "[Grafikauflösung]",
    "640x480",
    "[Farben]",
    "0",
    "[WindowsVerzeichnis]",
    "/usr",
    "[WinSystemverzeichnis]",
    "/usr/lib/x86_64-linux-gnu",
    "[Prozessor Typ]",
    "Pentium",
};

// A shown form on a headless screen with the panel as the main window holds it: 153 x 73,
// lowered bevel 3 wide, blue text, the ten report lines, already painted idle once. The font
// height is the benchmark's argument: -11 gives lines 15 pixels apart and so the run of 112
// ticks; -8 is the main window's own font (10 pixels, 87 ticks).
class MarqueeScreen {
public:
    explicit MarqueeScreen(int fontHeight) : FSystem({.RealFonts = true}) {
        FForm = new TForm(nullptr);
        FForm->SetBounds(100, 100, 169, 128);
        FForm->HandleNeeded();
        FForm->Show();
        Marquee = new TMarquee(FForm);
        Marquee->SetParent(FForm);
        Marquee->SetBounds(4, 28, 153, 73);
        Marquee->SetBevelOuter(bvLowered);
        Marquee->SetBevelWidth(3);
        Marquee->Font()->SetColor(clBlue);
        Marquee->Font()->SetHeight(fontHeight);
        Marquee->Font()->SetName("MS Sans Serif");
        for (const char* line : ReportLines)
            Marquee->Items()->Add(line);
        win::PumpPending(); // the idle paint hands the panel's font to its canvas
    }
    ~MarqueeScreen() { FForm->Free(); }
    MarqueeScreen(const MarqueeScreen&) = delete;
    MarqueeScreen& operator=(const MarqueeScreen&) = delete;

    display::HeadlessBackend& Screen() { return FSystem.Screen(); }

    TMarquee* Marquee = nullptr;

private:
    win::HeadlessSystem FSystem;
    TForm* FForm = nullptr;
};

// One tick of the panel's timer with all it causes; functions of their own so that callgrind
// can count them alone.
[[gnu::noinline]] void OneScrollTick() {
    win::RunFor(TickInterval);
}
[[gnu::noinline]] void RenderRun(TMarquee* marquee) {
    marquee->Activate();
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

void BM_Activate(benchmark::State& state) {
    MarqueeScreen screen(int(state.range(0)));
    long long bitmaps = 0;
    bench::HeapCounts heap;
    for (auto _ : state) {
        long long bitmapsBefore = BitmapsMade;
        bench::HeapCounts heapBefore = bench::HeapCountsNow();
        auto start = Clock::now();
        RenderRun(screen.Marquee);
        auto end = Clock::now();
        bench::HeapCounts used = bench::HeapCountsNow() - heapBefore;
        bitmaps += BitmapsMade - bitmapsBefore;
        heap.Allocations += used.Allocations;
        heap.Bytes += used.Bytes;
        state.SetIterationTime(Seconds(start, end));
        screen.Marquee->Deactivate(); // untimed: frees the bitmap for the next activation
        win::PumpPending();
    }
    double n = double(state.iterations());
    state.counters["bitmaps"] = double(bitmaps) / n;
    state.counters["allocs"] = double(heap.Allocations) / n;
    state.counters["bytes"] = double(heap.Bytes) / n;
}

void BM_ScrollTick(benchmark::State& state) {
    MarqueeScreen screen(int(state.range(0)));
    bench::InstructionCounter instructions;
    long long pixels = 0, presents = 0, bitmaps = 0, ticks = 0, lastTicks = 0;
    bench::HeapCounts heap;
    std::uint64_t retired = 0;
    int tickOfRun = 0;
    for (auto _ : state) {
        if (!screen.Marquee->Active()) {
            screen.Marquee->Activate(); // a new run, untimed
            tickOfRun = 0;
        }
        ++tickOfRun;
        long long pixelsBefore = screen.Screen().PresentedPixels();
        long presentsBefore = screen.Screen().PresentCount();
        long long bitmapsBefore = BitmapsMade;
        bench::HeapCounts heapBefore = bench::HeapCountsNow();
        std::uint64_t instructionsBefore = instructions.Read();
        auto start = Clock::now();

        OneScrollTick();

        auto end = Clock::now();
        std::uint64_t instructionsAfter = instructions.Read();
        bench::HeapCounts used = bench::HeapCountsNow() - heapBefore;
        state.SetIterationTime(Seconds(start, end));
        retired += instructionsAfter - instructionsBefore;
        bitmaps += BitmapsMade - bitmapsBefore;
        // The last tick of a run ends it and repaints the whole panel idle; it is counted apart.
        if (!screen.Marquee->Active()) {
            ++lastTicks;
            continue;
        }
        ++ticks;
        heap.Allocations += used.Allocations;
        heap.Bytes += used.Bytes;
        heap.Large += used.Large;
        pixels += screen.Screen().PresentedPixels() - pixelsBefore;
        presents += screen.Screen().PresentCount() - presentsBefore;
    }
    double n = double(std::max(ticks, 1LL));
    auto& c = state.counters;
    c["allocs/tick"] = double(heap.Allocations) / n;
    c["bytes/tick"] = double(heap.Bytes) / n;
    c["large_allocs"] = double(heap.Large);
    c["bitmaps"] = double(bitmaps);
    c["px/tick"] = double(pixels) / n;
    c["presents/tick"] = double(presents) / n;
    c["runs_ended"] = double(lastTicks);
    if (instructions.Available())
        c["instr/tick"] = double(retired) / double(state.iterations());
}

// Activate and the ticks up to the run's end, as one figure: what a run takes from the heap and
// how many bitmaps it makes.
void BM_WholeRun(benchmark::State& state) {
    MarqueeScreen screen(int(state.range(0)));
    long long bitmaps = 0, ticks = 0, tickAllocations = 0;
    bench::HeapCounts heap;
    std::size_t largest = 0;
    int lineHeight = 0;
    for (auto _ : state) {
        long long bitmapsBefore = BitmapsMade;
        bench::HeapCounts heapBefore = bench::HeapCountsNow();
        bench::ResetLargestAllocation();
        auto start = Clock::now();
        screen.Marquee->Activate();
        bench::HeapCounts afterActivate = bench::HeapCountsNow();
        lineHeight = screen.Marquee->LineHeight();
        while (screen.Marquee->Active()) {
            OneScrollTick();
            ++ticks;
        }
        auto end = Clock::now();
        bench::HeapCounts used = bench::HeapCountsNow() - heapBefore;
        state.SetIterationTime(Seconds(start, end));
        bitmaps += BitmapsMade - bitmapsBefore;
        heap.Allocations += used.Allocations;
        heap.Bytes += used.Bytes;
        heap.Large += used.Large;
        tickAllocations += (bench::HeapCountsNow() - afterActivate).Allocations;
        largest = std::max(largest, bench::LargestAllocation());
    }
    double n = double(state.iterations());
    auto& c = state.counters;
    c["line_height"] = lineHeight;
    c["ticks/run"] = double(ticks) / n;
    c["bitmaps/run"] = double(bitmaps) / n;
    c["allocs/run"] = double(heap.Allocations) / n;
    c["allocs_in_ticks/run"] = double(tickAllocations) / n;
    c["bytes/run"] = double(heap.Bytes) / n;
    c["large_allocs/run"] = double(heap.Large) / n;
    c["largest_alloc"] = double(largest);
}

BENCHMARK(BM_Activate)
    ->Name("Marquee/Activate")
    ->ArgName("font")
    ->Arg(-11)
    ->Arg(-8)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollTick)
    ->Name("Marquee/ScrollTick")
    ->ArgName("font")
    ->Arg(-11)
    ->Arg(-8)
    ->Iterations(TicksPerRun * 50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeRun)
    ->Name("Marquee/WholeRun")
    ->ArgName("font")
    ->Arg(-11)
    ->Arg(-8)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
