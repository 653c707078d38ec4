// The real program on a Linux machine whose memory file cannot be read: the free-memory panel
// shows the fallback reading of the system call, and nothing is reported.
#include "tests/support/ProgramDriver.h"

#include "platform/host/LinuxMachine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The kilobyte count a free-memory caption stands for: "12.345 MB" is 12345, "2.048 kB" 2048,
// "23.214 GB" 23214000 (its digits cut off after the megabytes), "1.234 TB" 1234000000.
std::int64_t CaptionKilobytes(std::string caption) {
    std::string digits;
    for (char c : caption.substr(0, caption.find(' ')))
        if (c != '.')
            digits += c;
    if (digits.empty())
        return -1;
    const std::string unit = caption.substr(caption.find(' ') + 1);
    const std::int64_t scale = unit == "GB" ? 1000 : unit == "TB" ? 1000000 : 1;
    return std::stoll(digits) * scale;
}

struct UnreadableMeminfo {
    const char* Name;
    // The path given to the machine, made in the work directory.
    std::function<std::string(const std::filesystem::path& work)> Make;
};

void PrintTo(const UnreadableMeminfo& c, std::ostream* os) {
    *os << c.Name;
}

class MeminfoFault : public ::testing::TestWithParam<UnreadableMeminfo> {};

TEST_P(MeminfoFault, TheFreeMemoryPanelShowsTheFallbackReading) {
    driver::WorkDirectory work;
    ASSERT_TRUE(work.Made());
    driver::ProgramDriver program(host::CreateLinuxMachine(GetParam().Make(work.Path())));
    std::int64_t before = 0, after = 0;
    std::string caption;
    program.Do([&] { before = host::SysinfoFreeBytes(); });
    program.Advance(2000);
    program.Do([&] {
        caption = Form1->Panel4->Caption();
        after = host::SysinfoFreeBytes();
    });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_TRUE(program.Failures().empty()) << program.Failures().front();
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front().Text;

    // The machine's memory moves between the readings; a tenth either way is far closer than any
    // wrong source (0, or a figure of another unit) would come.
    ASSERT_GT(before, 0);
    std::int64_t low = std::min(before, after) / 1024, high = std::max(before, after) / 1024;
    std::int64_t shown = CaptionKilobytes(caption);
    EXPECT_GE(shown, low - low / 10) << caption;
    EXPECT_LE(shown, high + high / 10) << caption;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeminfoFault,
    ::testing::Values(UnreadableMeminfo{"Missing",
                                        [](const std::filesystem::path& work) {
                                            return (work / "no-such-folder" / "meminfo").string();
                                        }},
                      UnreadableMeminfo{
                          "Directory",
                          [](const std::filesystem::path& work) { return work.string(); }},
                      UnreadableMeminfo{"NoFigures",
                                        [](const std::filesystem::path& work) {
                                            auto path = work / "meminfo";
                                            std::ofstream(path)
                                                << "MemTotal: 1000 kB\nMemAvailable: many\n";
                                            return path.string();
                                        }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
