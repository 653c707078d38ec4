/*
 * Sets a path as both the Windows and the system directory of the modelled machine, then hands
 * DirectoryLine the two reading functions in turn and expects the same line from both.
 */
#include "sysinfo/DirectoryLine.h"

#include "tests/support/HeadlessFixture.h"

#include <string>

namespace {

using DirectoryLines = testsupport::HeadlessFixture;

// Any directory, of any length, gives its first 32 characters, whole characters, and never an
// empty line; both directories follow the same rule.
TEST_F(DirectoryLines, IsTheFirst32CharactersOfAnyPathAndNeverEmpty) {
    // A leading slash and x32.substr(1) make 32 characters. The cut counts characters, not bytes:
    // of 31 x and two umlauts the first umlaut stays as character 32, which makes a line of 33
    // bytes.
    const std::string x32 = std::string(32, 'x');
    const struct {
        const char* Name;
        std::string Path;
        std::string Line;
    } cases[] = {
        {"short", "/usr/lib32", "/usr/lib32"},
        {"32 characters", "/" + std::string(31, 'a'), "/" + std::string(31, 'a')},
        {"40 characters", "/" + std::string(39, 'b'), "/" + std::string(31, 'b')},
        {"254 characters, the most the buffer holds", "/" + std::string(253, 'x'),
         "/" + x32.substr(1)},
        {"255 characters", std::string(255, 'x'), x32},
        {"300 characters", std::string(300, 'x'), x32},
        {"4096 characters", std::string(4096, 'x'), x32},
        {"umlauts at the cut", std::string(31, 'x') + "\xc3\xa4\xc3\xb6",
         x32.substr(1) + "\xc3\xa4"},
        {"empty", "", "(unbekannt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Machine->SetWindowsDirectory(c.Path);
        Machine->SetSystemDirectory(c.Path);
        EXPECT_EQ(DirectoryLine(GetWindowsDirectory), c.Line);
        EXPECT_EQ(DirectoryLine(GetSystemDirectory), c.Line);
    }
}

} // namespace
