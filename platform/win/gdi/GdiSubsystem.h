#pragma once
// Start and end of GDI; called only by win::Startup and win::Shutdown.
namespace win {

void GdiStartup();  // stock objects
void GdiShutdown(); // frees every GDI object and device context still alive

} // namespace win
