#pragma once
// Starting and ending the one window system of the process. Started once before any other call;
// tests start a new one per test (with the headless backend) and shut it down after.
#include "platform/win/kernel/System.h"

namespace win {

// Installs the configuration (see InstallSystem), then starts GDI and USER. Throws
// std::logic_error if already running.
void Startup(SystemConfig config);
// Destroys every window, timer, menu and GDI object still alive, then the backend.
void Shutdown();

} // namespace win
