#pragma once
// The command line. The program takes no options; it answers --help and --version without a
// display and refuses anything else, so that a mistyped option never opens the window.

#include <optional>

// The exit code once the command line has been answered, or nothing when the program is to run.
std::optional<int> AnswerCommandLine(int argc, char** argv);
