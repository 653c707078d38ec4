#pragma once
// The one window system of the process on the headless screen: a fake machine and, unless asked
// for the installed faces, the fixed test font (every character a box in a 7 x 15 cell), so that
// pixel positions can be computed. What the tests, the scenario runner, the benchmarks, the
// fuzzers and the icon tool start instead of the program's X11 desktop (app/Desktop.cpp).
#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/raster/Font.h"

#include <cassert>
#include <memory>

namespace win {

struct HeadlessSetup {
    int Width = 640; // of the screen the platform sees, in its pixels
    int Height = 480;
    int PaletteSize = 0; // a palette device when not 0
    int BitsPerPixel = 24;
    int Scale = 1; // the headless screen is this many times larger (display::WithScale)
    int TimerSlots = 32;
    bool RealFonts = false; // the installed faces through FreeType instead of the fixed font
    raster::FixedFaceSpec Face{};
};

class HeadlessSystem {
public:
    // Starts the window system with `machine` (a fresh fake one when empty). Throws
    // std::logic_error if one runs already.
    explicit HeadlessSystem(const HeadlessSetup& setup = {},
                            std::unique_ptr<host::Machine> machine = nullptr);
    // Shuts the window system down, unless it was shut down already.
    ~HeadlessSystem();
    HeadlessSystem(const HeadlessSystem&) = delete;
    HeadlessSystem& operator=(const HeadlessSystem&) = delete;

    // The headless screen itself, below the scaling when Scale > 1.
    display::HeadlessBackend& Screen() const { return *FScreen; }
    // The machine, when it is a fake one (as it is unless another was given).
    host::FakeMachine& Machine() const {
        assert(FMachine && "the system runs on a machine that is not a fake one");
        return *FMachine;
    }

private:
    display::HeadlessBackend* FScreen;
    host::FakeMachine* FMachine;
};

} // namespace win
