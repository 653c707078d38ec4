#pragma once
// The integer scale at which a backend shows the platform's pixels: each one as an N x N block on
// a high-DPI screen, so that the Windows 3.1 look keeps its size and stays pixel-exact. Chosen once
// at start, from what the user and the desktop say, in this order:
//   VANTREL_SCALE  1 to 4; any other value is ignored, with a warning;
//   GDK_SCALE      a whole number, as desktops set it for their programs (above 4: 4);
//   Xft.dpi        in the X resource manager string: 2 from 144 dpi, 3 from 240, 4 from 336;
//   else 1.
// A scale at which the screen cannot hold the program's largest window is lowered to the largest
// that can (at least 1), and that is said in a line of its own.
#include <string>
#include <string_view>

namespace display {

constexpr int MaxScale = 4;

struct Extent {
    int Width = 0, Height = 0; // 0: not known
};

struct ScaleChoice {
    int Scale = 1;
    std::string Warning; // one line for standard error; empty when all was well
    std::string Lowered; // one line when the screen could not hold the scale asked for
};

// `vantrelScale` and `gdkScale` are the variables' values (nullptr: not set), `resources` the
// resource manager string (nullptr: none); `screen` the primary monitor in real pixels and
// `largest` the largest window in platform pixels (either not known: no scale is lowered).
ScaleChoice ChooseScale(const char* vantrelScale, const char* gdkScale, const char* resources,
                        Extent screen = {}, Extent largest = {});

// The largest scale up to `asked` at which `screen` holds `largest`; 1 when none does.
int FittingScale(int asked, Extent screen, Extent largest);

// The scale that `Xft.dpi` in a resource manager string asks for; 1 without a readable one.
int ScaleOfResources(std::string_view resources);

} // namespace display
