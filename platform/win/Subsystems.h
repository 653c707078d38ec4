#pragma once
// Start and end of the window layer's two halves; called only by Startup and Shutdown.
namespace win {

void UserStartup();  // windows, messages, timers, menus
void UserShutdown(); // destroys every window, timer and menu still alive
// Frees every menu still alive (and its heap records); UserShutdown calls it, as menus are USER
// objects kept by the menu code.
void MenuShutdown();
void GdiStartup();  // stock objects
void GdiShutdown(); // frees every GDI object and device context still alive

} // namespace win
