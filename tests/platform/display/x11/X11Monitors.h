#pragma once
// Monitors of the test server, set and removed through RandR as a desktop's settings would.
#include "tests/support/X11TestServer.h" // first: gtest must come before Xlib

#include <X11/extensions/Xrandr.h>

namespace x11test {

// The monitor `name` at `r` (four pixels a millimetre), the primary one or not; the server has
// it on return.
inline void SetMonitor(const TestServer& server, const char* name, raster::Rect r, bool primary) {
    XRRMonitorInfo* m = XRRAllocateMonitor(server.Peer(), 0);
    m->name = server.Intern(name);
    m->primary = primary;
    m->x = r.Left;
    m->y = r.Top;
    m->width = r.Width();
    m->height = r.Height();
    m->mwidth = m->width / 4;
    m->mheight = m->height / 4;
    XRRSetMonitor(server.Peer(), server.Root(), m);
    XFree(m);
    XSync(server.Peer(), False);
}

inline void DeleteMonitor(const TestServer& server, const char* name) {
    XRRDeleteMonitor(server.Peer(), server.Root(), server.Intern(name));
    XSync(server.Peer(), False);
}

} // namespace x11test
