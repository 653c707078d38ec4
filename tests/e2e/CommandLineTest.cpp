// The program's command line, answered without a display: --help and --version, and what else
// is refused before any window could open.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

using e2e::VantrelRun;

namespace {

TEST(CommandLine, AnswersHelpAndVersionAndRefusesTheRestWithoutADisplay) {
    struct Case {
        std::vector<std::string> Arguments;
        int Code;
        std::string Output; // the start of standard output
        std::string Error;  // the start of standard error
        bool Whole = false; // standard output is that and nothing more
    };
    const std::string usage = "usage: vantrel [--help | --version]\n";
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"--version"}, 0, "Vantrel 2.0\n", "", true},
        {{"--colour"}, 2, "", "vantrel: unknown argument: --colour\n" + usage},
        {{"-h"}, 2, "", "vantrel: unknown argument: -h\n" + usage},
        {{""}, 2, "", "vantrel: unknown argument: \n" + usage},
        {{"--version", "now"}, 2, "", "vantrel: unknown argument: now\n" + usage},
        {{"now", "--version"}, 2, "", "vantrel: unknown argument: now\n" + usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments[0]);
        VantrelRun run(VantrelRun::Display::Unset, "", std::nullopt, c.Arguments);
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.WaitForExit(), c.Code) << run.Outcome();
        EXPECT_EQ(run.Output().substr(0, c.Output.size()), c.Output) << run.Output();
        EXPECT_EQ(run.Output().empty(), c.Output.empty()) << run.Output();
        if (c.Whole) {
            EXPECT_EQ(run.Output(), c.Output);
        }
        EXPECT_EQ(run.ErrorOutput().substr(0, c.Error.size()), c.Error) << run.ErrorOutput();
        EXPECT_EQ(run.ErrorOutput().empty(), c.Error.empty()) << run.ErrorOutput();
        EXPECT_TRUE(run.Files().empty()) << "it left " << *run.Files().begin();
    }
}

// A version that could not be written is reported as a failure, not as success.
TEST(CommandLine, AnAnswerThatCannotBeWrittenSaysSoAndEndsWithCodeOne) {
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, 1) < 0 || dup2(said[1], 2) < 0)
            _exit(126);
        unsetenv("DISPLAY");
        execl(VANTREL_BINARY, VANTREL_BINARY, "--version", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(said[1]);
    EXPECT_EQ(x11test::Reap(pid, 10000), 1);
    char text[256] = {};
    ssize_t got = read(said[0], text, sizeof text - 1); // the child has ended: no wait
    close(said[0]);
    EXPECT_EQ(std::string(text, got > 0 ? std::size_t(got) : 0),
              "vantrel: cannot write to standard output\n");
}

} // namespace
