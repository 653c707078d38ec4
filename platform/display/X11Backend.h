#pragma once
// The X11 backend: top-level surfaces as X windows on the display named by DISPLAY.
#include "platform/display/Backend.h"

#include <memory>
#include <string>

namespace display {

// nullptr, with a message naming DISPLAY in `error`, when the display cannot be opened or has no
// 24- or 32-bit TrueColor visual.
std::unique_ptr<Backend> CreateX11Backend(std::string& error);

} // namespace display
