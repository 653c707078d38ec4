/*
 * Compares the first argument with the two known options and gives back an exit code: 0 when
 * answered, 1 when the answer could not be written, 2 when refused.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <string_view>

namespace {

const char Usage[] =
    "usage: vantrel [--help | --version]\n"
    "Shows the free memory and the resource gauges in a small window that stays above the others,\n"
    "on the X display named by DISPLAY. Its colour is kept in vantrel.ini in the directory the\n"
    "program is started from.\n";

} // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    std::string_view option = argv[1];
    bool known = option == "--help" || option == "--version";
    if (known && argc == 2) {
        std::fputs(option == "--help" ? Usage : "Vantrel " VANTREL_VERSION "\n", stdout);
        if (std::fflush(stdout) == 0)
            return 0;
        std::fputs("vantrel: cannot write to standard output\n", stderr);
        return 1;
    }
    // `--help x` names x, the argument too many, while `--x` names itself; argv[2] exists here
    // because a known option alone has returned above.
    std::fprintf(stderr, "vantrel: unknown argument: %s\n%s", argv[known ? 2 : 1], Usage);
    return 2;
}
