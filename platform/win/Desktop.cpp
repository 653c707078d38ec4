/*
 * Opens the X display before anything else, so when that fails the window system is not started
 * and the error text comes from creating the backend.
 */
#include "platform/win/Desktop.h"

#include "platform/display/X11Backend.h"
#include "platform/win/System.h"

namespace win {

bool StartupDesktop(std::string& error) {
    std::unique_ptr<display::Backend> backend = display::CreateX11Backend(error);
    if (!backend)
        return false;
    SystemConfig config;
    config.Backend = std::move(backend);
    config.Machine = host::CreateLinuxMachine();
    Startup(std::move(config));
    return true;
}

} // namespace win
