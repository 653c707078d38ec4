#pragma once
// The synthetic face on its own: the last fallback of every engine.
#include "platform/raster/Font.h"

namespace raster {

std::shared_ptr<Font> CreateFixedFont(const FixedFaceSpec& face);

} // namespace raster
