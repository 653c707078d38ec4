#pragma once
// The window system on a headless screen, started before each test and shut down after it: a
// 640 x 480 screen, a fake machine and the fixed test font (every character a box in a 7 x 15
// cell), so that pixel positions can be computed. A test folder's fixture derives from it and
// adds its own windows; a test that needs another screen or font restarts it with Start(setup).
#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/raster/Font.h"
#include "platform/win/Startup.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace testsupport {

// What a modal loop's wait runs: one step of a test's input.
using Step = std::function<void(display::HeadlessBackend&)>;

struct HeadlessSetup {
    int Width = 640;
    int Height = 480;
    int PaletteSize = 0; // a palette device when not 0
    int BitsPerPixel = 24;
    int TimerSlots = 32;
    bool RealFonts = false; // the installed faces through FreeType instead of the fixed font
    raster::FixedFaceSpec Face{};
};

class HeadlessFixture : public ::testing::Test {
public:
    static constexpr int ScreenWidth = 640;
    static constexpr int ScreenHeight = 480;

    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // Starts the window system, shutting down a running one first.
    void Start(const HeadlessSetup& setup = {}) {
        Stop();
        auto backend = std::make_unique<display::HeadlessBackend>(
            setup.Width, setup.Height, setup.PaletteSize, setup.BitsPerPixel);
        auto machine = std::make_unique<host::FakeMachine>();
        Screen = backend.get();
        Machine = machine.get();
        win::SystemConfig config;
        config.Backend = std::move(backend);
        config.Machine = std::move(machine);
        if (!setup.RealFonts)
            config.Fonts = raster::CreateFixedEngine(setup.Face);
        config.TimerSlots = setup.TimerSlots;
        win::Startup(std::move(config));
    }

    void Stop() {
        if (!win::IsRunning())
            return;
        Screen->SetIdleHandler(nullptr);
        win::Shutdown();
    }

    // One step per wait of a modal loop (or of the program's loop); once they are used up, a
    // further wait stalls and the test fails with HeadlessStall instead of hanging.
    void Script(std::vector<Step> steps) {
        auto queue = std::make_shared<std::vector<Step>>(std::move(steps));
        auto next = std::make_shared<std::size_t>(0);
        Screen->SetIdleHandler([queue, next](display::HeadlessBackend& screen) {
            if (*next >= queue->size())
                return false;
            (*queue)[(*next)++](screen);
            return true;
        });
    }

    display::HeadlessBackend* Screen = nullptr;
    host::FakeMachine* Machine = nullptr;
};

} // namespace testsupport

inline POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
