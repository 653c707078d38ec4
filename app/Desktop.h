#pragma once
// Starting the window system on the user's X display.
#include <string>
#include <string_view>

namespace win {

// The largest window the program shows, in platform pixels: the colour dialog with its mixing pane
// open (the info window is 399x254). A scale at which the screen cannot hold it is lowered.
inline constexpr int LargestWindowWidth = 450, LargestWindowHeight = 326;

// Starts the window system on the X display named by DISPLAY, with the real machine and the
// installed fonts. False, with a message naming DISPLAY in `error`, when there is no display.
// Fonts in `prerenderedFaces` (platform/raster/PrerenderedFaces.h) are drawn from that table while
// their face files are unchanged; the bytes must outlive the window system.
bool StartupDesktop(std::string& error, std::string_view prerenderedFaces = {});

} // namespace win
