#pragma once
// What the window layer knows of the program as a whole.
#include <string>

namespace win {

// The program's title, for the task entry and icon title of the top-level windows made from now
// on (until it is set, each window's own title serves).
void SetApplicationTitle(const std::string& title);

} // namespace win
