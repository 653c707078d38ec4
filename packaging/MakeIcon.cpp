// vantrel-make-icon PICTURE.bmp SIZE OUT.png: the program's icon as a PNG file for the desktop's
// icon theme; with OUT.argb instead, as raw pixels for the program to embed as its window icon
// (ProgramIcon.h reads them). Both come from the same code, so the installed icon and the one in
// the task bar are the same pixels.
#include "app/ProgramIcon.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/raster/Png.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/System.h"
#include "platform/win/UserIcon.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int MakeIcon(const std::string& picturePath, int size, const std::string& outPath) {
    // A bitmap lives in the GDI, so a window system must run: an unseen one serves.
    win::SystemConfig config;
    config.Backend = std::make_unique<display::HeadlessBackend>(640, 480);
    config.Machine = std::make_unique<host::FakeMachine>();
    config.Fonts = raster::CreateFixedEngine();
    win::Startup(std::move(config));
    int code = 0;
    try {
        TBitmap picture;
        picture.LoadFromFile(picturePath);
        raster::Surface icon = win::IconFromBitmap(picture.Handle(), size);
        if (icon.IsEmpty()) {
            std::fprintf(stderr, "vantrel-make-icon: %s holds no picture\n", picturePath.c_str());
            code = 1;
        } else if (!(outPath.ends_with(".argb") ? WriteIconPixels(icon, outPath)
                                                : raster::WritePng(icon, outPath))) {
            std::fprintf(stderr, "vantrel-make-icon: cannot write %s\n", outPath.c_str());
            code = 1;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "vantrel-make-icon: %s: %s\n", picturePath.c_str(),
                     e.Message().c_str());
        code = 1;
    }
    win::Shutdown();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: vantrel-make-icon PICTURE.bmp SIZE OUT.png\n");
        return 2;
    }
    return MakeIcon(argv[1], size, argv[3]);
}
