// Vantrel: the program's entry.
#include "app/CommandLine.h"
#include "app/Desktop.h"
#include "app/ProcessSetup.h"
#include "app/ProgramIcon.h"
#include "app/VantrelProgram.h"
#include "platform/raster/PrerenderedFaces.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/Startup.h"
#include "platform/win/user/MessagePump.h"
#include "platform/win/user/UserIcon.h"

#include <cstdio>

extern const char ProgramIconPixels[];
extern const char ProgramFaces[];

namespace {

// The window manager's icon for the program, made from the info window's picture at build time
// at 16, 32, 48 and 64 pixels.
void SetProgramIcon() {
    const auto* pixels = reinterpret_cast<const unsigned char*>(ProgramIconPixels);
    std::vector<raster::Surface> sizes = ReadIconSizes(pixels);
    if (!sizes.empty())
        win::SetApplicationIcon(std::move(sizes));
}

} // namespace

int main(int argc, char** argv) {
    IgnoreBrokenPipes();
    IgnoreFileSizeLimitSignal();
    // The answers to the command line open nothing, and tell a closed standard output as such.
    if (std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    OpenClosedStandardDescriptors();
    std::string error;
    if (!win::StartupDesktop(error, raster::PrerenderedFaces::Embedded(ProgramFaces))) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 1;
    }
    SetProgramIcon();
    int code = RunApplication(VantrelProgram);
    // The display layer has said on standard error that the server went away.
    bool lost = win::ConnectionLost();
    win::Shutdown();
    return lost ? 1 : code;
}
