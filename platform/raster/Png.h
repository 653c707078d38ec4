#pragma once
#include "platform/raster/Surface.h"

#include <string>

namespace raster {

// Writes an RGB PNG; returns false (and writes nothing usable) on failure.
bool WritePng(const Surface& s, const std::string& path);
// Reads a PNG into a surface; returns false on failure. For tests and tools.
bool ReadPng(const std::string& path, Surface& out);

} // namespace raster
