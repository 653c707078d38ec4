// Vantrel: the program's entry. Command-line arguments are ignored.
#include "app/VantrelProgram.h"
#include "platform/vcl/Application.h"
#include "platform/win/Desktop.h"
#include "platform/win/MessagePump.h"
#include "platform/win/System.h"

#include <cstdio>

int main() {
    std::string error;
    if (!win::StartupDesktop(error)) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 1;
    }
    int code = RunApplication(VantrelProgram);
    bool lost = win::ConnectionLost();
    win::Shutdown();
    if (lost) {
        std::fprintf(stderr, "vantrel: the connection to the X display was lost\n");
        return 1;
    }
    return code;
}
