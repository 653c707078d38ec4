#pragma once
// The command line. The program answers --help (-h) and --version without a display, takes the
// X display to show on as X programs do (-display NAME, --display NAME, --display=NAME), and
// refuses anything else, so that a mistyped option never opens the window.

#include <optional>

// The exit code once the command line has been answered, or nothing when the program is to run.
// A display option is put into DISPLAY, where the window system looks for the display to open.
std::optional<int> AnswerCommandLine(int argc, char** argv);
