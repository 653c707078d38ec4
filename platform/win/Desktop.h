#pragma once
// Starting the window system on the user's X display.
#include <string>

namespace win {

// Starts the window system on the X display named by DISPLAY, with the real machine and the
// installed fonts. False, with a message naming DISPLAY in `error`, when there is no display.
bool StartupDesktop(std::string& error);

} // namespace win
