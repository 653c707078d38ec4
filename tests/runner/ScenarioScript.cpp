/*
 * Turns script text into commands in two stages: ParseScript cuts the text at line feeds, counts
 * the lines and drops blank ones and comments, then SplitLine cuts each remaining line into words
 * and decodes the escapes inside quotes. No state outlives a call. The line number travels with
 * the line, so that a ScriptError can name it; the first bad line ends the whole parse and no
 * commands are returned.
 */
#include "ScenarioScript.h"

#include <cctype>

namespace scenario {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::vector<std::string> SplitLine(std::string_view line, int lineNumber) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a string only at the start of a word: a"b stays one word, quote included,
        // while "a"b gives two words, a and b.
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
            words.push_back(word);
            continue;
        }
        ++i; // the opening quote
        bool closed = false;
        while (i < line.size()) {
            char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                word += c;
                continue;
            }
            // A backslash as the last character leaves closed false, so it is reported below as an
            // unclosed string.
            if (i >= line.size())
                break;
            char e = line[i++];
            switch (e) {
            case 'r':
                word += '\r';
                break;
            case 'n':
                word += '\n';
                break;
            case 't':
                word += '\t';
                break;
            case '0':
                word += '\0';
                break;
            case '\\':
                word += '\\';
                break;
            case '"':
                word += '"';
                break;
            case 'x': {
                // A digit past the end of the line counts as bad; for \x1a, 1 * 16 + 10 gives byte
                // 26.
                int hi = i < line.size() ? HexValue(line[i]) : -1;
                int lo = i + 1 < line.size() ? HexValue(line[i + 1]) : -1;
                if (hi < 0 || lo < 0)
                    throw ScriptError(lineNumber, "\\x needs two hexadecimal digits");
                word += char(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                throw ScriptError(lineNumber, std::string("unknown escape \\") + e);
            }
        }
        if (!closed)
            throw ScriptError(lineNumber, "a string is not closed");
        words.push_back(word);
    }
    return words;
}

std::vector<Command> ParseScript(std::string_view text) {
    std::vector<Command> commands;
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case the last line would repeat forever: npos + 1 wraps to 0 and
        // substr(0) is the same text again.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before the skip, so comments and blank lines use up numbers too.
        ++number;
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        Command c;
        c.Line = number;
        c.Text = std::string(line.substr(first));
        while (!c.Text.empty() && (c.Text.back() == '\r' || c.Text.back() == ' '))
            c.Text.pop_back();
        c.Args = SplitLine(line, number);
        commands.push_back(std::move(c));
    }
    return commands;
}

} // namespace scenario
