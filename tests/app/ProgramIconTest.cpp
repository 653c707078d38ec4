// The window icon's embedded pixels: what the build writes, the program reads back unchanged; and
// bytes that are not such an icon give none instead of reading past their end.
#include "app/ProgramIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Eight bytes, width first, each value low byte first: 5000 (0x1388) becomes 88 13 00 00.
std::vector<unsigned char> Header(std::uint32_t width, std::uint32_t height) {
    std::vector<unsigned char> bytes;
    for (std::uint32_t v : {width, height})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return bytes;
}

TEST(ProgramIcon, WrittenSizesReadBackTheSame) {
    std::vector<raster::Surface> sizes{raster::Surface(3, 2), raster::Surface(6, 4)};
    // The width in the last channel makes the two sizes differ at the same place: at (1, 1) it is
    // 204 in the small one and 207 in the large. The highest value, 221, still fits a byte.
    for (raster::Surface& icon : sizes)
        for (int y = 0; y < icon.Height(); ++y)
            for (int x = 0; x < icon.Width(); ++x)
                icon.Set(x, y, raster::MakePixel(10 * x, 100 + y, 200 + x * y + icon.Width()));
    // The process id keeps test runs going on at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() /
                ("vantrel-icon-" + std::to_string(getpid()) + ".argb");
    ASSERT_TRUE(WriteIconPixels(sizes, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The bytes are in memory by now, so a failing check below leaves no file behind.
    std::filesystem::remove(path);
    // Two sizes and the closing header.
    ASSERT_EQ(IconPixelsSize(bytes.data()) + IconPixelsSize(bytes.data() + 8 + 4 * 6) + 8,
              bytes.size());
    // No length is passed here, so the size check has to come first: 32 + 104 + 8 = 144 bytes.
    std::vector<raster::Surface> back = ReadIconSizes(bytes.data());
    // Stops the test on a wrong count, as the loop indexes `sizes` by the count read back.
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].Width(), sizes[i].Width());
        EXPECT_EQ(back[i].Height(), sizes[i].Height());
        EXPECT_EQ(back[i].Pixels(), sizes[i].Pixels());
    }
    EXPECT_FALSE(WriteIconPixels({}, path.string())) << "an icon without a size";
}

TEST(ProgramIcon, BytesThatAreNoIconGiveNone) {
    struct Case {
        const char* What;
        std::vector<unsigned char> Bytes;
    } cases[] = {
        {"header only", Header(2, 2)},
        {"zero width", Header(0, 2)},
        {"too large", Header(5000, 5000)},
        {"one pixel short",
         [] {
             // Four pixels need 16 bytes after the header; 12 hold only three.
             auto b = Header(2, 2);
             b.resize(b.size() + 12);
             return b;
         }()},
        {"shorter than a header", {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_TRUE(ReadIconPixels(c.Bytes.data(), c.Bytes.size()).IsEmpty());
    }
    // This call gets no length either, so it needs at least a whole header.
    EXPECT_EQ(IconPixelsSize(Header(5000, 5000).data()), 0u);
}

} // namespace
