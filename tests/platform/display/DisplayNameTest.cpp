#include "platform/display/x11/X11DisplayName.h"

#include <gtest/gtest.h>

namespace {

// A display's name in a message is plain text on one line, and short.
TEST(DisplayNameForMessage, IsCutAndEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {":0", ":0"},
        {"localhost:10.0", "localhost:10.0"},
        {":\n1", ":\\n1"},
        {std::string(":\0"
                     "1",
                     3),
         ":\\x001"},
        {"a\tb\rc\\d", "a\\tb\\rc\\\\d"},
        {"\x1b[2J\xc3\xa4", "\\x1B[2J\\xC3\\xA4"},
        {std::string(64, 'x'), std::string(64, 'x')},
        {std::string(10000, 'x'), std::string(64, 'x') + "..."},
        {"", ""},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(display::DisplayNameForMessage(name), shown) << name.size();
}

} // namespace
