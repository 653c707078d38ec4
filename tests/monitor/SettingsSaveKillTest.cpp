// A save killed at any moment: the settings file then holds the whole old or the whole new
// colour, never an empty or mixed line, and no file is left beside it after the next save. Each
// case kills a child that saves two colours in turn, many times at random moments.
#include "monitor/SettingsFile.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr TColor First = clRed;   // "255\r\n"
constexpr TColor Second = clBlue; // "16711680\r\n", longer, so a save in place grows and cuts
constexpr int Kills = 200;

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

struct KillCase {
    const char* Name;
    // Makes the settings file in the current directory; returns the names it makes.
    std::function<std::set<std::string>()> Make;
    // Whether the file is written in place, where a kill may leave the rest of the longer old
    // content after the new line.
    bool InPlace;
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.Name;
}

const KillCase Cases[] = {
    {"ReplacedByACopy",
     [] {
         std::ofstream(SettingsFileName, std::ios::binary) << SettingsFileBytes(First);
         return std::set<std::string>{SettingsFileName};
     },
     false},
    {"WrittenInPlaceForItsSecondName",
     [] {
         std::ofstream(SettingsFileName, std::ios::binary) << SettingsFileBytes(First);
         fs::create_hard_link(SettingsFileName, "second-name.ini");
         return std::set<std::string>{SettingsFileName, "second-name.ini"};
     },
     true},
    {"WrittenInPlaceThroughALink",
     [] {
         std::ofstream("colour.ini", std::ios::binary) << SettingsFileBytes(First);
         fs::create_symlink("colour.ini", SettingsFileName);
         return std::set<std::string>{SettingsFileName, "colour.ini"};
     },
     true},
};

class SettingsSaveKilled : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override {
        FOld = fs::current_path();
        char pattern[] = "/tmp/vantrel-kill-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FDir = pattern;
        fs::current_path(FDir);
    }
    void TearDown() override {
        fs::current_path(FOld);
        std::error_code ec;
        fs::remove_all(FDir, ec);
    }
    fs::path FOld;
    std::string FDir;
};

TEST_P(SettingsSaveKilled, LeavesAWholeColourAndNoStrayFile) {
    const KillCase& c = GetParam();
    std::set<std::string> names = c.Make();
    std::set<std::string> withCopy = names;
    withCopy.insert(std::string(SettingsFileName) + host::PendingCopySuffix);
    auto files = host::CreatePosixFileServices();
    const std::string first = SettingsFileBytes(First), second = SettingsFileBytes(Second);
    const std::set<std::string> whole = {first, second};
    // The one state in between that a save in place passes through, both ways.
    const std::string between = first + second.substr(first.size());

    std::mt19937 random(18);
    // Two saves take some 5 to 25 ms, most of it waiting for the disk.
    std::uniform_int_distribution<int> delayUs(0, 25000);
    std::set<TColor> seen;
    int copiesLeft = 0;
    for (int round = 0; round < Kills; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto own = host::CreatePosixFileServices();
            for (;;) {
                WriteSavedColour(*own, Second);
                WriteSavedColour(*own, First);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        ASSERT_EQ(testsupport::ReapChild(child), -1);

        SCOPED_TRACE("kill " + std::to_string(round));
        std::string bytes = Content(SettingsFileName);
        if (c.InPlace)
            ASSERT_TRUE(whole.count(bytes) || bytes == between) << "\"" << bytes << "\"";
        else
            ASSERT_TRUE(whole.count(bytes)) << "\"" << bytes << "\"";
        std::optional<TColor> colour = ReadSavedColour(*files);
        ASSERT_TRUE(colour == First || colour == Second);
        seen.insert(*colour);
        std::set<std::string> entries = Entries(".");
        ASSERT_TRUE(entries == names || entries == withCopy) << "a stray file";
        if (entries == withCopy) {
            ++copiesLeft;
            std::string copy = Content(std::string(SettingsFileName) + host::PendingCopySuffix);
            ASSERT_TRUE(whole.count(copy)) << "a copy left unfinished: \"" << copy << "\"";
        }
    }
    EXPECT_EQ(seen.size(), 2u) << "the kills never caught a save";
    WriteSavedColour(*files, Second);
    EXPECT_EQ(Content(SettingsFileName), second);
    EXPECT_EQ(Entries("."), names) << "the copy a killed save left is still there";
    std::cout << copiesLeft << " of " << Kills << " kills left the copy until the next save\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsSaveKilled, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
