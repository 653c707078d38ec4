#pragma once
// Start and end of USER; called only by win::Startup and win::Shutdown.
namespace win {

void UserStartup();  // windows, messages, timers, menus
void UserShutdown(); // destroys every window, timer and menu still alive
// Frees every menu still alive (and its heap records); UserShutdown calls it, as menus are USER
// objects kept by the menu code.
void MenuShutdown();

} // namespace win
