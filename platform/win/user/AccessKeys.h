#pragma once
// Access keys: the character after "&" in a menu entry's or a control's caption, which chooses
// the entry or the control from the keyboard.
#include <string>

namespace win {

// The access key of a caption ("&Ende" -> 'e'), lower-cased, or 0 when it has none. "&&" is a
// literal ampersand; the part after a tab (a menu entry's right-hand part) has none.
char32_t AccessKeyOf(const std::string& text);
// Simple lower-casing for access keys: ASCII and Latin-1 letters.
char32_t LowerKey(char32_t c);

} // namespace win
