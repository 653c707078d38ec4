// Face files read through a descriptor: a usable face from a font file, and for anything else an
// error with the descriptor closed again (FreeType hands the stream back on failure).
#include "platform/raster/FontFileStream.h"
#include "tests/support/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::OpenDescriptors;

// Gives each test a FreeType library and an empty folder for its files.
class FontFileStream : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&FLibrary), 0);
        FDir = std::filesystem::temp_directory_path() /
               ("vantrel-fontstream-" + std::to_string(getpid()));
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override {
        // This also releases faces still open in the library, for example after an assertion ended
        // a test before its FT_Done_Face.
        FT_Done_FreeType(FLibrary);
        std::filesystem::remove_all(FDir);
    }

    FT_Library FLibrary = nullptr;
    std::filesystem::path FDir;
};

TEST_F(FontFileStream, FontFileGivesAFaceThatRendersAndClosesWithIt) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (access(path, R_OK) != 0)
        GTEST_SKIP() << "no DejaVu Sans";
    std::size_t before = OpenDescriptors();
    FT_Face face = nullptr;
    ASSERT_EQ(raster::OpenFaceFile(FLibrary, path, 0, &face), 0);
    // The descriptor stays open as long as the face, because FreeType reads glyph data from the
    // stream when a glyph is loaded.
    EXPECT_EQ(OpenDescriptors(), before + 1);
    // A width of 0 means the same as the height, so this asks for 13 by 13 pixels.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 13), 0);
    ASSERT_EQ(FT_Load_Char(face, 'W', FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    EXPECT_GT(face->glyph->bitmap.width, 5u);
    EXPECT_GT(face->glyph->bitmap.rows, 5u);
    FT_Done_Face(face);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(FontFileStream, AnythingElseFailsAndLeavesNoDescriptor) {
    std::ofstream(FDir / "text.ttf") << "not a font at all\n";
    std::ofstream(FDir / "empty.ttf");
    std::filesystem::create_directories(FDir / "folder.ttf");
    ASSERT_EQ(mkfifo((FDir / "fifo.ttf").c_str(), 0600), 0);
    for (const char* name : {"text.ttf", "empty.ttf", "folder.ttf", "missing.ttf", "fifo.ttf"}) {
        SCOPED_TRACE(name);
        // Opening a FIFO that waits for a writer would hang the start: after a generous limit a
        // writer comes, and the test fails.
        std::mutex mutex;
        std::condition_variable doneChanged;
        bool done = false;
        bool hadToUnblock = false;
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate is checked before waiting and again at the timeout, so a notification
            // sent before this thread waits is not lost.
            if (doneChanged.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
                return;
            hadToUnblock = true;
            // With O_NONBLOCK this open cannot hang in turn: on a FIFO without a reader it fails
            // at once. If a reader is stuck, it is let go, and the close gives it end of file.
            int writer = open((FDir / name).c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        });
        std::size_t before = OpenDescriptors();
        FT_Face face = nullptr;
        // EXPECT, not ASSERT: returning here would destroy a thread not yet joined, which ends the
        // whole program.
        EXPECT_NE(raster::OpenFaceFile(FLibrary, (FDir / name).c_str(), 0, &face), 0);
        EXPECT_EQ(OpenDescriptors(), before);
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        doneChanged.notify_one();
        // Joining first makes hadToUnblock readable without the lock and keeps the locals alive
        // until the thread has finished with them.
        watchdog.join();
        EXPECT_FALSE(hadToUnblock) << "the open waited for a writer";
    }
}

} // namespace
