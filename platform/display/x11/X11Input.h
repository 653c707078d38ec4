#pragma once
// Turning X input into the platform's terms: virtual key codes, the character of a key press, and
// modifier bits. Pure functions of their arguments, so that the tables can be read in one place.
#include "platform/display/Backend.h"

#include <X11/X.h>

#include <string>

namespace display {

// The virtual key code of a key, from the key's unshifted keysym (the key's identity) and the
// keysym it produced with the modifiers applied (which decides the keypad's two meanings).
// 0 for keys the platform has no code for.
unsigned VirtualKeyFromKeySyms(KeySym unshifted, KeySym produced);

// The UTF-8 text of a key press: the character the key produced, the control characters of
// Backspace, Tab, Enter and Escape, and Ctrl+letter as its control code; empty for other keys.
std::string KeyText(KeySym produced, unsigned modifiers);

// Modifier bits of an X state mask (the state before the event).
unsigned ModifiersFromState(unsigned state);

// The modifier bit a key or button stands for itself, 0 if none: an event reports the state
// after it, so a Shift press carries ModShift and a left-button release drops ModLeftButton.
unsigned ModifierOfKey(unsigned virtualKey);
unsigned ModifierOfButton(Button button);

} // namespace display
