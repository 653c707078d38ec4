/*
 * Checks that a surface written as a PNG reads back with the same size and pixels, and that a
 * failed write or read returns false without leaving files behind or changing the target surface.
 * The tests share a fixture that makes a temporary folder before each test and removes it with its
 * contents afterwards. Counting the entries of that folder is how the tests notice a stray file.
 */
#include "platform/raster/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace raster {
namespace {

namespace fs = std::filesystem;

class PngFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        FDir = fs::temp_directory_path() / ("vantrel-png-" + std::to_string(::getpid()));
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }
    std::string PathOf(const std::string& name) const { return (FDir / name).string(); }
    fs::path FDir;
};

TEST_F(PngFiles, WriteThenReadGivesTheSamePixels) {
    Surface s(37, 5);
    // The channel values fit a byte: 36 * 7 = 252, 4 * 50 = 200, and x * y is at most 144.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.Set(x, y, MakePixel(x * 7, y * 50, (x * y) ^ 0xA5));
    s.Set(0, 0, 0x00FFFFFF);
    const std::string path = PathOf("shot.png");
    ASSERT_TRUE(WritePng(s, path));
    // Another size and fill than the source, so the comparisons hold only if reading replaces
    // both.
    Surface back(3, 3, 0x00123456);
    ASSERT_TRUE(ReadPng(path, back));
    EXPECT_EQ(back.Width(), s.Width());
    EXPECT_EQ(back.Height(), s.Height());
    EXPECT_EQ(back.Pixels(), s.Pixels());
    // Only the image is left in the folder: no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);
}

TEST_F(PngFiles, FailuresAreReportedAndLeaveNothingBehind) {
    const Surface s(4, 4, 0x00FF0000);
    EXPECT_FALSE(WritePng(s, PathOf("missing-folder/shot.png")));
    EXPECT_FALSE(WritePng(s, ""));
    EXPECT_FALSE(WritePng(Surface(0, 3), PathOf("empty.png")));
    EXPECT_FALSE(fs::exists(PathOf("empty.png")));
    EXPECT_TRUE(fs::is_empty(FDir));

    // Each failed read below must leave this size and these pixels alone, even when the header was
    // good.
    Surface untouched(2, 2, 0x00ABCDEF);
    EXPECT_FALSE(ReadPng(PathOf("nothing-here.png"), untouched));
    std::ofstream(PathOf("junk.png")) << "not a png at all";
    EXPECT_FALSE(ReadPng(PathOf("junk.png"), untouched));
    // A real header followed by a cut-off stream.
    ASSERT_TRUE(WritePng(Surface(64, 64, 0x00102030), PathOf("whole.png")));
    fs::copy_file(PathOf("whole.png"), PathOf("cut.png"));
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so 60 keeps both and 27 bytes
    // more.
    fs::resize_file(PathOf("cut.png"), 60);
    EXPECT_FALSE(ReadPng(PathOf("cut.png"), untouched));
    EXPECT_EQ(untouched.Width(), 2);
    EXPECT_EQ(untouched.At(1, 1), 0x00ABCDEFu);
}

TEST_F(PngFiles, AFailedWriteKeepsTheEarlierFile) {
    const std::string path = PathOf("keep.png");
    ASSERT_TRUE(WritePng(Surface(2, 2, 0x00010203), path));
    const auto before = fs::file_size(path);
    // A path that is a folder cannot be replaced by a file.
    fs::create_directory(PathOf("folder.png"));
    EXPECT_FALSE(WritePng(Surface(2, 2), PathOf("folder.png")));
    EXPECT_TRUE(fs::is_directory(PathOf("folder.png")));
    EXPECT_EQ(fs::file_size(path), before);
    // The two entries are keep.png and the folder; a third would be left over from the failed
    // write.
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 2);
}

} // namespace
} // namespace raster
