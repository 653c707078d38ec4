#pragma once
// The program's window icon, made from the info window's picture when the program is built (by
// vantrel-make-icon, with the platform's own icon code) and embedded as raw pixels: decoding and
// scaling the picture at every start was a fifth of the start-up's work.
//
// The format: the icon's sizes one after the other, each its width and height as little-endian
// 32-bit numbers, then width x height pixels as little-endian 32-bit 0x00RRGGBB, top row first;
// after the last, a width and height of 0.
#include "platform/raster/Surface.h"

#include <cstddef>
#include <string>
#include <vector>

// The size in bytes of the one size that starts at `data` (at least 8 bytes), from its header; 0
// when the header is not an icon's (the end of the sizes among them).
std::size_t IconPixelsSize(const unsigned char* data);
// The one size in `data`; an empty surface when the bytes are not such an icon.
raster::Surface ReadIconPixels(const unsigned char* data, std::size_t size);
// Every size from `data` up to the closing header (at least 8 bytes are there).
std::vector<raster::Surface> ReadIconSizes(const unsigned char* data);
// Writes `sizes` to `path` in that format; false when it cannot be written.
bool WriteIconPixels(const std::vector<raster::Surface>& sizes, const std::string& path);
