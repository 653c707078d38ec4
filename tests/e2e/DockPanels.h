#pragma once
// The tests' panel program (e2e_dock) as another program's panels along edges of the screen:
// dock windows that reserve those edges. It runs as long as the object, or until Stop.
//
//     e2e::DockPanels panels(30, 40); // 30 px along the top, 40 px along the left
//     ASSERT_TRUE(panels.Shown(server));
#include "tests/support/X11TestServer.h"

#include <csignal>
#include <string>

#ifndef E2E_DOCK
#error "E2E_DOCK names the tests' panel program"
#endif

namespace e2e {

class DockPanels {
public:
    // Each thickness in pixels; 0 leaves that edge free.
    DockPanels(int top, int left, int right = 0, int bottom = 0)
        : FCount((top > 0) + (left > 0) + (right > 0) + (bottom > 0)) {
        FPid = x11test::Spawn({E2E_DOCK, std::to_string(top), std::to_string(left),
                               std::to_string(right), std::to_string(bottom)});
    }
    ~DockPanels() { Stop(SIGTERM); }
    DockPanels(const DockPanels&) = delete;
    DockPanels& operator=(const DockPanels&) = delete;

    // Waits until every panel shows, wherever a manager has put it.
    bool Shown(const x11test::TestServer& server) const {
        return x11test::WaitFor([&] { return server.CountViewable("e2e dock") == FCount; });
    }

    // Ends the panels: SIGKILL as a crash would, leaving the manager to notice.
    void Stop(int signal) {
        if (FPid <= 0)
            return;
        kill(FPid, signal);
        x11test::Reap(FPid, 5000);
        FPid = -1;
    }

private:
    int FCount;
    pid_t FPid = -1;
};

} // namespace e2e
