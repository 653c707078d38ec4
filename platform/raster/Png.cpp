#include "platform/raster/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace raster {

namespace {

// Larger images are refused rather than allocated: a damaged or hostile file must not be able
// to ask for gigabytes.
constexpr std::size_t MaxPixels = std::size_t(1) << 28;

} // namespace

bool WritePng(const Surface& s, const std::string& path) {
    if (s.IsEmpty() || path.empty())
        return false;
    std::vector<std::uint8_t> rgb(std::size_t(s.Width()) * s.Height() * 3);
    std::size_t o = 0;
    for (Pixel p : s.Pixels()) {
        rgb[o++] = std::uint8_t(p >> 16);
        rgb[o++] = std::uint8_t(p >> 8);
        rgb[o++] = std::uint8_t(p);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(s.Width());
    image.height = png_uint_32(s.Height());
    image.format = PNG_FORMAT_RGB;

    // Written beside the target and renamed over it, so that a failure leaves no half a file
    // and no earlier file destroyed.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; give it the permissions a plain new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Surface& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    const std::size_t pixels = std::size_t(image.width) * image.height;
    if (image.width == 0 || image.height == 0 || image.width > 0x7FFFFFFF ||
        image.height > 0x7FFFFFFF || pixels > MaxPixels) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    const png_color black{0, 0, 0}; // under any transparency
    if (png_image_finish_read(&image, &black, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    const int width = int(image.width);
    const int height = int(image.height);
    png_image_free(&image);
    out.Resize(width, height);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        Pixel* row = out.Row(y);
        for (int x = 0; x < width; ++x, i += 3)
            row[x] = MakePixel(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
    return true;
}

} // namespace raster
