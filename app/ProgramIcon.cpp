#include "app/ProgramIcon.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

constexpr std::uint32_t MaxSide = 1024;

} // namespace

std::size_t IconPixelsSize(const unsigned char* data) {
    std::uint32_t width = U32(data), height = U32(data + 4);
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
        return 0;
    return 8 + 4 * std::size_t(width) * height;
}

raster::Surface ReadIconPixels(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size < 8)
        return {};
    std::uint32_t width = U32(data), height = U32(data + 4);
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide ||
        (size - 8) / 4 / width != height || (size - 8) % (4 * width) != 0)
        return {};
    raster::Surface icon{int(width), int(height)};
    const unsigned char* p = data + 8;
    for (int y = 0; y < int(height); ++y) {
        raster::Pixel* row = icon.Row(y);
        for (int x = 0; x < int(width); ++x, p += 4)
            row[x] = U32(p) & 0xFFFFFF;
    }
    return icon;
}

bool WriteIconPixels(const raster::Surface& icon, const std::string& path) {
    if (icon.IsEmpty())
        return false;
    std::vector<unsigned char> bytes;
    PutU32(bytes, std::uint32_t(icon.Width()));
    PutU32(bytes, std::uint32_t(icon.Height()));
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x)
            PutU32(bytes, icon.Row(y)[x]);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}
