/*
 * Starts the window system on an in-memory screen, enlarged by the setup's scale and wrapped so
 * that the platform sees the unscaled size, and shuts it down again on destruction.
 */
#include "testing/HeadlessSystem.h"

#include "platform/display/ScaledBackend.h"
#include "platform/win/Startup.h"

namespace win {

HeadlessSystem::HeadlessSystem(const HeadlessSetup& setup, std::unique_ptr<host::Machine> machine) {
    auto screen = std::make_unique<display::HeadlessBackend>(setup.Width * setup.Scale,
                                                             setup.Height * setup.Scale,
                                                             setup.PaletteSize, setup.BitsPerPixel);
    if (!machine)
        machine = std::make_unique<host::FakeMachine>();
    // Bare pointers are taken before ownership moves into the configuration. FMachine is null for
    // a machine that is not a FakeMachine.
    FScreen = screen.get();
    FMachine = dynamic_cast<host::FakeMachine*>(machine.get());
    SystemConfig config;
    config.Backend = display::WithScale(std::move(screen), setup.Scale);
    config.Machine = std::move(machine);
    if (!setup.RealFonts)
        config.Fonts = raster::CreateFixedEngine(setup.Face);
    config.TimerSlots = setup.TimerSlots;
    Startup(std::move(config));
}

HeadlessSystem::~HeadlessSystem() {
    if (!IsRunning())
        return;
    // An idle handler may hold what its owner frees before this.
    FScreen->SetIdleHandler(nullptr);
    Shutdown();
}

} // namespace win
