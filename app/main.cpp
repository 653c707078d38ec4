// Vantrel: the program's entry. Command-line arguments are ignored.
#include "app/VantrelProgram.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/BinaryResources.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessagePump.h"
#include "platform/win/System.h"
#include "platform/win/UserIcon.h"

#include <cstdio>

namespace {

// The window manager's icon for the program: the info window's picture, scaled down. A program
// without it still runs, so a picture that cannot be read just leaves the windows without one.
void SetProgramIcon() {
    const std::vector<std::uint8_t>* bytes = FindBinaryResource("Vantrel.bmp");
    if (!bytes)
        return;
    try {
        TBitmap picture;
        picture.LoadFromBytes(*bytes);
        win::SetApplicationIcon(win::IconFromBitmap(picture.Handle(), 64));
    } catch (const Exception&) {
    }
}

} // namespace

int main() {
    std::string error;
    if (!win::StartupDesktop(error)) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 1;
    }
    SetProgramIcon();
    int code = RunApplication(VantrelProgram);
    bool lost = win::ConnectionLost();
    win::Shutdown();
    if (lost) {
        std::fprintf(stderr, "vantrel: the connection to the X display was lost\n");
        return 1;
    }
    return code;
}
