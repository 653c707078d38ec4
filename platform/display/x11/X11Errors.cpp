#include "platform/display/x11/X11Errors.h"
#include "platform/display/x11/X11DisplayName.h"

#include <X11/Xproto.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace display {

int ReportXError(Display* dpy, XErrorEvent* e) {
    // The focus is set only on a viewable window, but the window manager may unmap it before
    // the request arrives: that refusal is expected, and the next activation sets it.
    if (e->request_code == X_SetInputFocus && e->error_code == BadMatch)
        return 0;
    char text[256] = {};
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    std::fprintf(stderr, "vantrel: X error: %s (request %d.%d, resource 0x%lx)\n", text,
                 e->request_code, e->minor_code, e->resourceid);
    return 0;
}

void ReportXcbError(Display* dpy, const xcb_generic_error_t& error) {
    XErrorEvent e{};
    e.display = dpy;
    e.serial = error.full_sequence;
    e.error_code = error.error_code;
    e.request_code = error.major_code;
    e.minor_code = error.minor_code;
    e.resourceid = error.resource_id;
    ReportXError(dpy, &e);
}

namespace {

// The displays whose server has gone. Xlib calls the handler again for every request it cannot
// send after that, and the loss is told once. Such a display is never closed (closing would
// write to it, and Xlib would report each request it drops); kept here, it stays reachable until
// the process ends.
std::vector<Display*>& LostDisplays() {
    static auto* lost = new std::vector<Display*>; // never destroyed: reachable to the end
    return *lost;
}

} // namespace

int ReportIoError(Display* dpy) {
    std::vector<Display*>& lost = LostDisplays();
    if (std::find(lost.begin(), lost.end(), dpy) != lost.end())
        return 0;
    lost.push_back(dpy);
    std::fprintf(stderr, "vantrel: lost the connection to the X server %s\n",
                 DisplayNameForMessage(DisplayString(dpy)).c_str());
    return 0;
}

} // namespace display
