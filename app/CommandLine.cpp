/*
 * Reads the arguments up to the end or the first bad one, and only then prints an answer or sets
 * DISPLAY, so a bad argument after --help still ends in a refusal. The exit code is 0 for an
 * answer, 1 when writing it or setting DISPLAY fails and 2 for a refusal.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const char Usage[] =
    "usage: vantrel [-display NAME | --display=NAME]\n"
    "       vantrel --help | -h | --version\n"
    "Shows the free memory and the resource gauges in a small window that stays above the\n"
    "others, on the X display NAME, else on the one named by DISPLAY. Its colour is kept in\n"
    "vantrel.ini in the directory the program is started from.\n";

// The format must hold exactly one %.*s, which takes the length and then the pointer.
int Refuse(const char* format, std::string_view argument) {
    std::fprintf(stderr, format, int(argument.size()), argument.data());
    std::fputs(Usage, stderr);
    return 2;
}

int Answer(std::string_view option) {
    std::fputs(option == "--version" ? "Vantrel " VANTREL_VERSION "\n" : Usage, stdout);
    // Output may sit in the stream's buffer, so a failed write can show only at the flush.
    if (std::fflush(stdout) == 0)
        return 0;
    std::fputs("vantrel: cannot write to standard output\n", stderr);
    return 1;
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    const char* display = nullptr;
    std::optional<std::string_view> answer;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // Only the first such option is kept; a second one falls through to the refusal below.
        if ((argument == "--help" || argument == "-h" || argument == "--version") && !answer) {
            answer = argument;
        } else if (argument == "-display" || argument == "--display") {
            if (i + 1 == argc || !*argv[i + 1])
                return Refuse("vantrel: %.*s needs a display name\n", argument);
            // Steps over the name, so that it is not read as an option itself; the last display
            // given wins.
            display = argv[++i];
        } else if (argument.starts_with("--display=")) {
            display = argv[i] + std::string_view("--display=").size();
            if (!*display)
                return Refuse("vantrel: %.*s needs a display name\n", "--display");
        } else {
            return Refuse("vantrel: unknown argument: %.*s\n", argument);
        }
    }
    if (answer)
        return Answer(*answer);
    // The window system opens the display named by DISPLAY, as every X client does by default.
    if (display && setenv("DISPLAY", display, 1) != 0) {
        std::fputs("vantrel: cannot set DISPLAY\n", stderr);
        return 1;
    }
    return std::nullopt;
}
