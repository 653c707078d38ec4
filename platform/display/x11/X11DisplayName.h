#pragma once
// A display's name as the program's messages show it.
#include <string>
#include <string_view>

namespace display {

// The name comes from the environment and may be of any length and hold any byte: at most its
// first 64 bytes are shown, then "..."; a backslash, a control character and a byte outside ASCII
// are escaped (\\, \n, \t, \r, \xHH), so that a message stays one line of plain text.
std::string DisplayNameForMessage(std::string_view name);

} // namespace display
