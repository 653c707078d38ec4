#pragma once
// The text of a scenario script: one command a line, words and quoted strings.
//
//   # a comment
//   file vantrel.ini "255\r\n"
//   expect Form1.Panel4.Caption "1.023 kB"
//
// A word runs to the next blank. A string is in double quotes with the C escapes \r \n \t \0
// \\ \" and \xHH (one byte); it may hold blanks. Blank lines and lines starting with # are
// skipped.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct Command {
    int Line = 0;                  // 1-based line in the script
    std::string Text;              // the line as written, for messages
    std::vector<std::string> Args; // Args[0] is the verb
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), FLine(line) {}
    int Line() const { return FLine; }

private:
    int FLine;
};

// The words of one line; raises ScriptError for an unterminated string or a bad escape.
std::vector<std::string> SplitLine(std::string_view line, int lineNumber);
std::vector<Command> ParseScript(std::string_view text);

} // namespace scenario
