/*
 * Checks how a machine object turns meminfo text into a count of free bytes and which directories
 * it reports. One table of texts runs twice: straight through the parser, then written to a file
 * and read by a LinuxMachine, where an empty expectation turns into the fallback figure. Further
 * tests give a machine changing, oversized, missing and special files, and compare the process's
 * open descriptors before, during and after its life. The last ones cover the directory lookups
 * and the fake machine. The temporary folders carry the process id, so test programs running side
 * by side do not share files.
 */
#include "platform/host/LinuxMachine.h"
#include "platform/host/FakeMachine.h"
#include "tests/support/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();
// 777 is not a multiple of 1024, so it cannot be mistaken for a figure read in kB.
constexpr std::int64_t FallbackBytes = 777;

// Name becomes part of the GoogleTest test name and of the MeminfoFile folder, so it must be
// unique in the table and hold only letters, digits and underscores.
struct MeminfoCase {
    const char* Name;
    std::string Text;
    std::optional<std::int64_t> Expected; // empty: the reading falls back
};

// Expected is (MemAvailable + SwapFree) * 1024, with a missing SwapFree counted as 0; a malformed
// one voids the whole reading. The limits: 9007199254740992 kB is 2^53 kB or 2^63 bytes, one more
// than Max64, while one kB less gives 2^63 - 1024 and stays exact. In HugeSum each figure fits by
// itself and only the addition overflows. BinaryGarbage passes its length because the text holds a
// zero byte, at which a plain C string would end.
const MeminfoCase MeminfoCases[] = {
    {"Normal",
     "MemTotal:       16314460 kB\nMemFree:         1021744 kB\n"
     "MemAvailable:    9876543 kB\nBuffers:          402908 kB\nSwapTotal:       2097148 kB\n"
     "SwapFree:        1000000 kB\n",
     (9876543LL + 1000000LL) * 1024},
    {"NoSwapLine", "MemAvailable: 100 kB\n", 100 * 1024},
    {"SwapBeforeAvailable", "SwapFree: 3 kB\nMemAvailable: 5 kB\n", 8 * 1024},
    {"NoTrailingNewline", "MemAvailable: 10 kB\nSwapFree: 0 kB", 10 * 1024},
    {"NoUnit", "MemAvailable: 10\nSwapFree: 1\n", 11 * 1024},
    {"CrLfLines", "MemAvailable: 10 kB\r\nSwapFree: 1 kB\r\n", 11 * 1024},
    {"RepeatedKeyKeepsFirst", "MemAvailable: 10 kB\nMemAvailable: 99 kB\n", 10 * 1024},
    {"NoMemAvailable", "MemTotal: 16314460 kB\nMemFree: 1021744 kB\nSwapFree: 5 kB\n",
     std::nullopt},
    {"Empty", "", std::nullopt},
    {"BinaryGarbage", std::string("\x01\xff:\x00\x7f MemAvailable", 17), std::nullopt},
    {"NegativeFigure", "MemAvailable: -5 kB\n", std::nullopt},
    {"LettersForFigure", "MemAvailable: lots kB\n", std::nullopt},
    {"WrongUnit", "MemAvailable: 5 MB\n", std::nullopt},
    {"TrailingJunk", "MemAvailable: 5 kB 6\n", std::nullopt},
    {"MalformedSwapFree", "MemAvailable: 5 kB\nSwapFree: x kB\n", std::nullopt},
    {"KeyWithoutColon", "MemAvailable 5 kB\n", std::nullopt},
    {"PrefixKeyIsNotTheKey", "MemAvailableX: 5 kB\n", std::nullopt},
    {"KeyOnlyCountsAtALinesStart",
     "X MemAvailable: 9 kB\nMemAvailableX: 8 kB\nMemAvailable: 5 kB\n", 5 * 1024},
    // Too large for 64 bits once in bytes: saturates, never wraps to a negative figure.
    {"HugeAvailable", "MemAvailable: 9007199254740992 kB\n", Max64},
    {"HugeDigits", "MemAvailable: 99999999999999999999999999 kB\nSwapFree: 1 kB\n", Max64},
    {"HugeSum", "MemAvailable: 9007199254740991 kB\nSwapFree: 9007199254740991 kB\n", Max64},
    {"LargestExact", "MemAvailable: 9007199254740991 kB\n", 9007199254740991LL * 1024},
};

class MeminfoParse : public ::testing::TestWithParam<MeminfoCase> {};

// The comparison is between optionals, so a parser returning 0 for unusable text would fail here:
// zero free bytes is a reading, nothing is not.
TEST_P(MeminfoParse, GivesFreeBytesOrNothing) {
    EXPECT_EQ(host::ParseMeminfoFreeBytes(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MeminfoParse, ::testing::ValuesIn(MeminfoCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Runs the same table through a real file. Each case has a folder of its own, so cases running in
// parallel processes cannot overwrite each other's text.
class MeminfoFile : public ::testing::TestWithParam<MeminfoCase> {
protected:
    void SetUp() override {
        FDir = std::filesystem::temp_directory_path() /
               ("vantrel-host-" + std::to_string(getpid()) + "-" + GetParam().Name);
        std::filesystem::create_directories(FDir);
        FPath = (FDir / "meminfo").string();
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }
    void Write(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before a machine reads it.
        std::ofstream(FPath, std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path FDir;
    std::string FPath;
};

TEST_P(MeminfoFile, ReadsTheFileOrFallsBack) {
    Write(GetParam().Text);
    host::LinuxMachine machine(FPath, [] { return FallbackBytes; });
    EXPECT_EQ(machine.FreeMemoryBytes(), GetParam().Expected.value_or(FallbackBytes));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MeminfoFile, ::testing::ValuesIn(MeminfoCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// One machine must notice both new content and the file's disappearance between calls, so neither
// a figure nor an earlier success may be cached.
TEST(LinuxMachine, ReadsAfreshAtEveryCall) {
    auto dir = std::filesystem::temp_directory_path() /
               ("vantrel-host-afresh-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "meminfo").string();
    host::LinuxMachine machine(path, [] { return FallbackBytes; });

    std::ofstream(path, std::ios::trunc) << "MemAvailable: 1 kB\n";
    EXPECT_EQ(machine.FreeMemoryBytes(), 1024);
    std::ofstream(path, std::ios::trunc) << "MemAvailable: 2 kB\nSwapFree: 1 kB\n";
    EXPECT_EQ(machine.FreeMemoryBytes(), 3 * 1024);
    // A descriptor kept open on the file would still read the old 3 kB after the removal; the
    // fallback shows that the path itself counts for an ordinary file.
    std::filesystem::remove(path);
    EXPECT_EQ(machine.FreeMemoryBytes(), FallbackBytes);
    std::filesystem::remove_all(dir);
}

// A file longer than one read is read whole, up to a size no meminfo file has; one machine reads
// the files in turn, so each reading must end where its file ends, not where a longer one did.
TEST(LinuxMachine, ReadsLongFilesWholeAndRefusesHugeOnes) {
    auto dir =
        std::filesystem::temp_directory_path() / ("vantrel-host-long-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "meminfo").string();
    host::LinuxMachine machine(path, [] { return FallbackBytes; });
    // The closing figure line is 19 bytes long, so the three fillers around 8192 give files of
    // 8190, 8191 and 8192 bytes. The order matters too: 0 follows 30000 to expose leftovers of a
    // longer file, and 100 follows the refused 2 MiB file to show that the machine still reads
    // after a refusal.
    const struct {
        std::size_t Filler; // bytes of other lines before the figures
        std::int64_t Expected;
    } cases[] = {
        {30000, 7 * 1024},     {0, 7 * 1024},         {8191 - 20, 7 * 1024},
        {8192 - 20, 7 * 1024}, {8193 - 20, 7 * 1024}, {2u << 20, FallbackBytes},
        {100, 7 * 1024},
    };
    for (const auto& c : cases) {
        std::string text;
        // Each filler line has 11 bytes, so the loop stops at or below Filler and the subtraction
        // after it cannot wrap. For 100 it adds nine lines, 99 bytes, and one newline makes up the
        // rest.
        while (text.size() + 12 <= c.Filler)
            text += "Other:   1\n";
        text.append(c.Filler - text.size(), '\n');
        text += "MemAvailable: 7 kB\n";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(machine.FreeMemoryBytes(), c.Expected) << text.size() << " bytes";
    }
    std::filesystem::remove_all(dir);
}

TEST(LinuxMachine, MissingOrUnreadableFileFallsBack) {
    host::LinuxMachine missing("/nonexistent/vantrel/meminfo", [] { return FallbackBytes; });
    EXPECT_EQ(missing.FreeMemoryBytes(), FallbackBytes);
    // Unlike the missing file, a directory can be opened read-only on Linux and fails only when
    // read, so a failure after the open has to fall back as well.
    host::LinuxMachine directory(std::filesystem::temp_directory_path().string(),
                                 [] { return FallbackBytes; });
    EXPECT_EQ(directory.FreeMemoryBytes(), FallbackBytes);
}

// Nothing here ever opens the FIFO for writing, so an ordinary blocking open would hang this test
// instead of failing it.
TEST(LinuxMachine, FifoFallsBackWithoutWaitingForAWriter) {
    auto dir =
        std::filesystem::temp_directory_path() / ("vantrel-host-fifo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "meminfo").string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    host::LinuxMachine machine(path, [] { return FallbackBytes; });
    EXPECT_EQ(machine.FreeMemoryBytes(), FallbackBytes);
    std::filesystem::remove_all(dir);
}

using testsupport::OpenDescriptors;

// The proc file is read through one descriptor for the machine's life, closed with it.
TEST(LinuxMachine, ProcFileKeepsOneDescriptor) {
    if (!std::filesystem::exists("/proc/meminfo"))
        GTEST_SKIP() << "no /proc/meminfo";
    std::size_t before = OpenDescriptors();
    {
        // The fallback gives 0, so the check for more than 0 fails if any of the five readings did
        // not come from the proc file.
        host::LinuxMachine machine("/proc/meminfo", [] { return std::int64_t{0}; });
        for (int i = 0; i < 5; ++i)
            EXPECT_GT(machine.FreeMemoryBytes(), 0);
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// The fallback's result is bounded as well: a caller gets 0, not -4.
TEST(LinuxMachine, NegativeFallbackIsClampedToZero) {
    host::LinuxMachine machine("/nonexistent/vantrel/meminfo", [] { return std::int64_t{-4}; });
    EXPECT_EQ(machine.FreeMemoryBytes(), 0);
}

TEST(LinuxMachine, RealReadingsArePlausible) {
    // Both readings come from this machine, so only their sense can be checked.
    EXPECT_GT(host::SysinfoFreeBytes(), 0);
    // With no file at this path, the figure has to come from the fallback that the factory itself
    // supplies.
    auto machine = host::CreateLinuxMachine("/nonexistent/vantrel/meminfo");
    EXPECT_GT(machine->FreeMemoryBytes(), 0);
    if (std::filesystem::exists("/proc/meminfo")) {
        EXPECT_GT(host::CreateLinuxMachine()->FreeMemoryBytes(), 0);
    }
}

TEST(LinuxMachine, DirectoriesArePlausible) {
    auto machine = host::CreateLinuxMachine();
    EXPECT_EQ(machine->WindowsDirectory(), "/usr");

    std::string system = machine->SystemDirectory();
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(system.front(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(system)) << system;
    // It is a resolved path, and it holds the C library this process runs on.
    EXPECT_EQ(std::filesystem::canonical(system).string(), system);
    // The prefix matches names with a version suffix, such as libc.so.6.
    bool hasLibc = false;
    for (const auto& entry : std::filesystem::directory_iterator(system))
        hasLibc = hasLibc || entry.path().filename().string().starts_with("libc.so");
    EXPECT_TRUE(hasLibc) << system;
}

void FunctionOfThisProgram() {}

// A null address gives an empty string. For a function linked into this program the holding object
// is the executable, so the expected folder comes from /proc/self/exe with its links resolved.
TEST(LoadedObjectDirectory, FindsTheFolderOfTheHoldingObject) {
    EXPECT_EQ(host::LoadedObjectDirectory(nullptr), "");
    std::string program = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_EQ(host::LoadedObjectDirectory(reinterpret_cast<const void*>(&FunctionOfThisProgram)),
              program);
}

TEST(FakeMachine, ReturnsWhatWasSetAndCountsReads) {
    host::FakeMachine machine;
    // The figure is above the 32-bit range, so a narrowing on the way through the fake would show.
    machine.SetFreeMemoryBytes(5'000'000'000LL);
    machine.SetWindowsDirectory("C:\\WINDOWS");
    machine.SetSystemDirectory("C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(machine.FreeMemoryBytes(), 5'000'000'000LL);
    EXPECT_EQ(machine.FreeMemoryBytes(), 5'000'000'000LL);
    EXPECT_EQ(machine.FreeMemoryReads(), 2);
    EXPECT_EQ(machine.WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(machine.SystemDirectory(), "C:\\WINDOWS\\SYSTEM");
}

} // namespace
