// The settings file in trouble while the program runs: replaced by something that is no plain
// file, or a disk too full to take the new colour. Saving never hangs, crashes or reports; what
// is in the file's place stays as it was, except that a link leads the colour to its file.
#include "tests/support/ProgramDriver.h"

#include "monitor/SettingsFile.h"
#include "platform/host/FakeMachine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string RedLine = "255\r\n";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Whether a writer has opened the FIFO and closed it again since `reader` was opened: only then
// does the reading end report a hang-up.
bool AWriterCame(int reader) {
    pollfd p{reader, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLHUP) != 0;
}

// A FIFO with a reader, so that a writer opening it would neither block nor fail: what it wrote
// would be there to read, and the opening itself shows (a device could act on being opened).
int FifoWithAReader(const char* name) {
    EXPECT_EQ(mkfifo(name, 0644), 0);
    return open(name, O_RDONLY | O_NONBLOCK);
}

void ExpectNeitherOpenedNorWritten(int reader) {
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(AWriterCame(reader)) << "the FIFO was opened for writing";
    char buffer[64];
    EXPECT_LE(read(reader, buffer, sizeof buffer), 0) << "bytes were written";
}

std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

struct Replacement {
    const char* Name;
    // Puts the replacement in the settings file's place; returns a descriptor the check needs
    // (the FIFO's reading end), or -1.
    std::function<int()> Make;
    // What must hold afterwards; `fd` is what Make returned.
    std::function<void(int fd)> Check;
    std::set<std::string> Entries; // the work directory's names afterwards
};

void PrintTo(const Replacement& c, std::ostream* os) {
    *os << c.Name;
}

class SettingsFileReplaced : public ::testing::TestWithParam<Replacement> {};

TEST_P(SettingsFileReplaced, ChoosingAColourThenNeitherHangsNorReports) {
    driver::WorkDirectory work;
    ASSERT_TRUE(work.Made());
    WriteAll(SettingsFileName, RedLine);

    driver::ProgramDriver program(std::make_unique<host::FakeMachine>());
    int fd = -1;
    TColor startColour = clBlack;
    std::string caption;
    program.Advance(2000);
    program.Do([&] {
        startColour = Form1->Color();
        fs::remove(SettingsFileName);
        fd = GetParam().Make();
    });
    program.Menu("&Farbe");
    program.ChooseColour(clBlue);
    program.Do([&] { EXPECT_EQ(Form1->Color(), clBlue); });
    program.Advance(2000);
    program.Do([&] { caption = Form1->Panel4->Caption(); });
    EXPECT_EQ(program.Run(), 0);

    EXPECT_TRUE(program.Failures().empty()) << program.Failures().front();
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front().Text;
    EXPECT_EQ(startColour, clRed);
    EXPECT_EQ(caption, "16.384 MB") << "the sample after the choice";
    GetParam().Check(fd);
    if (fd >= 0)
        close(fd);
    EXPECT_EQ(Entries(work.Path()), GetParam().Entries) << "nothing left beside";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileReplaced,
    ::testing::Values(
        Replacement{"Directory",
                    [] {
                        fs::create_directory(SettingsFileName);
                        return -1;
                    },
                    [](int) {
                        EXPECT_TRUE(fs::is_directory(fs::symlink_status(SettingsFileName)));
                        EXPECT_TRUE(fs::is_empty(SettingsFileName));
                    },
                    {SettingsFileName}},
        Replacement{"Fifo",
                    [] { return FifoWithAReader(SettingsFileName); },
                    [](int fd) {
                        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(SettingsFileName)));
                        ExpectNeitherOpenedNorWritten(fd);
                    },
                    {SettingsFileName}},
        // A link is followed to what it names, but what is no plain file there is not opened.
        Replacement{"LinkToAFifo",
                    [] {
                        fs::create_directory("elsewhere");
                        fs::create_symlink("elsewhere/fifo", SettingsFileName);
                        return FifoWithAReader("elsewhere/fifo");
                    },
                    [](int fd) {
                        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(SettingsFileName)));
                        EXPECT_TRUE(fs::is_fifo(fs::symlink_status("elsewhere/fifo")));
                        ExpectNeitherOpenedNorWritten(fd);
                    },
                    {SettingsFileName, "elsewhere"}},
        Replacement{"LinkToAnotherFile",
                    [] {
                        fs::create_directory("elsewhere");
                        WriteAll("elsewhere/colour.txt", RedLine);
                        fs::create_symlink("elsewhere/colour.txt", SettingsFileName);
                        return -1;
                    },
                    [](int) {
                        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(SettingsFileName)));
                        EXPECT_EQ(fs::read_symlink(SettingsFileName), "elsewhere/colour.txt");
                        EXPECT_EQ(ReadAll("elsewhere/colour.txt"), SettingsFileBytes(clBlue));
                        EXPECT_EQ(Entries("elsewhere"), std::set<std::string>{"colour.txt"});
                    },
                    {SettingsFileName, "elsewhere"}},
        Replacement{"LinkToADirectory",
                    [] {
                        fs::create_directory("elsewhere");
                        fs::create_directory_symlink("elsewhere", SettingsFileName);
                        return -1;
                    },
                    [](int) {
                        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(SettingsFileName)));
                        EXPECT_TRUE(fs::is_empty("elsewhere"));
                    },
                    {SettingsFileName, "elsewhere"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The child's run: chooses blue with room for 4 bytes only, then green with room again; exits 0
// when all went as it should, else says what did not on the error stream.
[[noreturn]] void FullDiskChild(const fs::path& work) {
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 4;
    bool ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    if (!ok)
        std::cerr << "cannot limit the file size\n";
    std::string afterFull, afterRoom;
    driver::ProgramDriver program(std::make_unique<host::FakeMachine>());
    program.Menu("&Farbe");
    program.ChooseColour(clBlue);
    program.Do([&] {
        afterFull = ReadAll(SettingsFileName);
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.Menu("&Farbe");
    program.ChooseColour(clGreen);
    program.Do([&] { afterRoom = ReadAll(SettingsFileName); });
    int code = program.Run();
    auto fail = [&](const std::string& what) {
        std::cerr << what << "\n";
        ok = false;
    };
    if (code != 0)
        fail("exit code " + std::to_string(code));
    for (const auto& f : program.Failures())
        fail("driver: " + f);
    for (const auto& box : program.Boxes())
        fail("a message box: " + box.Text);
    if (afterFull != RedLine)
        fail("with the disk full the file holds \"" + afterFull + "\"");
    if (afterRoom != SettingsFileBytes(clGreen))
        fail("with room again the file holds \"" + afterRoom + "\"");
    if (Entries(work) != std::set<std::string>{SettingsFileName})
        fail("files were left beside the settings file");
    std::cerr.flush();
    _exit(ok ? 0 : 1);
}

// A disk too full for the new content, as a file-size limit of a few bytes makes it, in a child
// process of its own: the file keeps its old content, nothing is reported, and once there is
// room again the next choice is saved as if nothing had happened.
TEST(SettingsFileFullDisk, TheOldContentStaysAndTheNextChoiceIsSaved) {
    driver::WorkDirectory work;
    ASSERT_TRUE(work.Made());
    WriteAll(SettingsFileName, RedLine);
    ASSERT_LT(RedLine.size(), SettingsFileBytes(clBlue).size());

    EXPECT_EXIT(FullDiskChild(work.Path()), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadAll(SettingsFileName), SettingsFileBytes(clGreen));
}

} // namespace
