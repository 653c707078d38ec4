// Shows a small topmost window and waits as the program's message loop does: a 2-second tick
// that repaints a gauge-sized rectangle, nothing else. After the given number of seconds (or on
// close or Escape) it prints the processor time and private memory it used.
#include "platform/display/x11/X11Backend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

long PrivateKilobytes() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string line;
    long total = 0;
    while (std::getline(in, line)) {
        long value = 0;
        if (std::sscanf(line.c_str(), "Private_Clean: %ld", &value) == 1 ||
            std::sscanf(line.c_str(), "Private_Dirty: %ld", &value) == 1)
            total += value;
    }
    return total;
}

double CpuMillis() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    // "idle": no tick at all, only the wait for input.
    bool ticking = !(argc > 2 && std::string(argv[2]) == "idle");
    std::string error;
    auto backend = display::CreateX11Backend(error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    raster::Rect work = backend->WorkArea();
    raster::Rect bounds =
        raster::Rect::FromSize(work.Right - 169 - 20, work.Bottom - 132, 169, 132);
    auto id = backend->CreateSurface(
        {display::SurfaceKind::Topmost, bounds, 0, "Vantrel 2.0", "Vantrel"});
    raster::Surface pixels(169, 132, raster::MakePixel(0xC0, 0xC0, 0xC0));
    backend->Present(id, pixels, pixels.Bounds());
    backend->ShowSurface(id);

    const double startCpu = CpuMillis();
    const display::Millis end = backend->Now() + seconds * 1000L;
    display::Millis tick = backend->Now() + 2000;
    int ticks = 0, events = 0;
    bool running = true;
    while (running && backend->Now() < end) {
        for (const auto& e : backend->Wait(ticking ? std::min(tick, end) : end)) {
            ++events;
            if (e.EventType == display::InputEvent::Type::Close ||
                e.EventType == display::InputEvent::Type::ConnectionLost ||
                (e.EventType == display::InputEvent::Type::KeyDown && e.Key == 27))
                running = false;
        }
        if (ticking && backend->Now() >= tick) {
            // The sampling cycle redraws one gauge's worth of pixels.
            ++ticks;
            raster::Rect gauge = raster::Rect::FromSize(88, 56, 71, 19);
            for (int y = gauge.Top; y < gauge.Bottom; ++y)
                for (int x = gauge.Left; x < gauge.Right; ++x)
                    pixels.Set(x, y, (x - gauge.Left) < ticks % 72 ? 0x008000 : 0xFFFF00);
            backend->Present(id, pixels, gauge);
            tick += 2000;
        }
    }
    double used = CpuMillis() - startCpu;
    std::printf("%d s, %d ticks, %d events: %.2f ms processor time (%.2f ms a minute), "
                "%ld kB private memory\n",
                seconds, ticks, events, used, seconds > 0 ? used * 60 / seconds : 0.0,
                PrivateKilobytes());
    return 0;
}
