// Names compare without regard to the case of ASCII letters, and of nothing else.
#include "platform/vcl/classes/Identifiers.h"

#include <gtest/gtest.h>

namespace {

TEST(Identifiers, SameNameFoldsTheCaseOfLettersOnly) {
    struct Case {
        std::string_view A, B;
        bool Same;
    } cases[] = {
        {"Caption", "Caption", true},
        {"Caption", "cAPTION", true},
        {"OnTimer", "ONTIMER", true},
        {"", "", true},
        {"Caption", "Captio", false},
        {"Caption", "Captions", false},
        {"Panel1", "Panel2", false},
        // Characters that differ by the case bit but are not letters.
        {"A@", "A`", false},
        {"x[", "x{", false},
        {"a_", "a\x7f", false},
        {"1", "\x11", false},
        {"\xc4", "\xe4", false}, // not ASCII: Latin-1 Ä and ä stay apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.A) + " / " + std::string(c.B));
        EXPECT_EQ(SameName(c.A, c.B), c.Same);
        EXPECT_EQ(SameName(c.B, c.A), c.Same);
    }
}

} // namespace
