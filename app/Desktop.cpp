/*
 * Builds the configuration the window system starts with and hands it over whole. The display
 * backend is made first, so that without one nothing else is created and Startup is not reached.
 */
#include "app/Desktop.h"

#include "platform/display/x11/X11Backend.h"
#include "platform/raster/Font.h"
#include "platform/win/Startup.h"

namespace win {

bool StartupDesktop(std::string& error, std::string_view prerenderedFaces) {
    std::unique_ptr<display::Backend> backend =
        display::CreateX11Backend(error, {LargestWindowWidth, LargestWindowHeight});
    if (!backend)
        return false;
    SystemConfig config;
    config.Backend = std::move(backend);
    config.Machine = host::CreateLinuxMachine();
    config.Fonts = raster::CreateFreeTypeEngine(prerenderedFaces);
    Startup(std::move(config));
    return true;
}

} // namespace win
