/*
 * Checks SplitLine on good and bad lines and ParseScript on a whole script, comparing words, line
 * numbers and trimmed text.
 */
#include "ScenarioScript.h"

#include <gtest/gtest.h>

namespace {

using scenario::ParseScript;
using scenario::ScriptError;
using scenario::SplitLine;
using Words = std::vector<std::string>;

TEST(ScenarioScript, SplitsWordsAndStrings) {
    // The explicit length 4 keeps the NUL byte, where a plain literal would end; an empty quoted
    // string must still count as a word.
    const std::pair<const char*, Words> cases[] = {
        {"advance 2000", {"advance", "2000"}},
        {"  expect   Form1.Panel4.Caption  \"1.023 kB\" ",
         {"expect", "Form1.Panel4.Caption", "1.023 kB"}},
        {"file vantrel.ini \"255\\r\\n\"", {"file", "vantrel.ini", "255\r\n"}},
        {"file x \"\\x1a\\x00\\\\\\\"\"", {"file", "x", std::string("\x1a\0\\\"", 4)}},
        {"expect messagebox \"\" \"Vantrel\"", {"expect", "messagebox", "", "Vantrel"}},
        {"menu \"&Zähler auf 0\"", {"menu", "&Zähler auf 0"}},
        {"key Alt+F4\r", {"key", "Alt+F4"}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(SplitLine(line, 1), words) << line;
}

TEST(ScenarioScript, BadStringsNameTheirLine) {
    // In order: no closing quote, an unknown escape, one hex digit followed by the quote, and a
    // backslash at the end of the line.
    for (const char* line : {"file x \"open", "file x \"\\q\"", "file x \"\\x4\"", "file x \"\\"}) {
        try {
            SplitLine(line, 7);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), 7) << line;
        }
    }
}

TEST(ScenarioScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    auto commands = ParseScript("# heading\n\nscreen 640 480\r\n   # indented comment\nstart\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].Line, 3);
    EXPECT_EQ(commands[0].Text, "screen 640 480");
    EXPECT_EQ(commands[0].Args, (Words{"screen", "640", "480"}));
    EXPECT_EQ(commands[1].Line, 5);
    EXPECT_EQ(commands[1].Args, (Words{"start"}));
}

} // namespace
