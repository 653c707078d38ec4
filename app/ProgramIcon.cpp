/*
 * Turns icon surfaces into a run of size-prefixed pixel blocks and back. ReadIconSizes walks the
 * run: IconPixelsSize gives a block's length from its header, ReadIconPixels decodes that block,
 * and the length leads to the next one. WriteIconPixels builds the whole run in memory before it
 * opens the file.
 */
#include "app/ProgramIcon.h"

#include "platform/raster/LittleEndian.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using raster::AppendLittle;
using raster::LittleU32;

constexpr std::uint32_t MaxSide = 1024;

} // namespace

std::size_t IconPixelsSize(const unsigned char* data) {
    std::uint32_t width = LittleU32(data), height = LittleU32(data + 4);
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
        return 0;
    return 8 + 4 * std::size_t(width) * height;
}

raster::Surface ReadIconPixels(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size < 8)
        return {};
    std::uint32_t width = LittleU32(data), height = LittleU32(data + 4);
    // Dividing the byte count avoids an overflowing product, and the zero checks come first
    // because width is a divisor. For 16 x 16, 1032 bytes pass: 1024 / 4 / 16 = 16 and 1024 % 64 =
    // 0.
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide ||
        (size - 8) / 4 / width != height || (size - 8) % (4 * width) != 0)
        return {};
    raster::Surface icon{int(width), int(height)};
    const unsigned char* p = data + 8;
    for (int y = 0; y < int(height); ++y) {
        raster::Pixel* row = icon.Row(y);
        for (int x = 0; x < int(width); ++x, p += 4)
            row[x] = LittleU32(p) & 0xFFFFFF;
    }
    return icon;
}

std::vector<raster::Surface> ReadIconSizes(const unsigned char* data) {
    std::vector<raster::Surface> sizes;
    // The walk has no length to go by: it stops at the first header that yields 0.
    for (std::size_t bytes; (bytes = IconPixelsSize(data)) != 0; data += bytes)
        sizes.push_back(ReadIconPixels(data, bytes));
    return sizes;
}

bool WriteIconPixels(const std::vector<raster::Surface>& sizes, const std::string& path) {
    std::vector<unsigned char> bytes;
    for (const raster::Surface& icon : sizes) {
        // An empty surface's header would read back as the end of the sizes.
        if (icon.IsEmpty())
            return false;
        AppendLittle(bytes, std::uint32_t(icon.Width()), 4);
        AppendLittle(bytes, std::uint32_t(icon.Height()), 4);
        for (int y = 0; y < icon.Height(); ++y)
            for (int x = 0; x < icon.Width(); ++x)
                AppendLittle(bytes, icon.Row(y)[x], 4);
    }
    if (bytes.empty())
        return false;
    AppendLittle(bytes, 0, 4);
    AppendLittle(bytes, 0, 4);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; its own flush can
    // still fail.
    return std::fclose(f) == 0 && written;
}
