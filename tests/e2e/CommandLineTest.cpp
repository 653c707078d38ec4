// The program's command line, answered without a display: --help and --version, and what else
// is refused before any window could open; and the display option, which names the display the
// window opens on.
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
    const std::string usage = "usage: vantrel [-display NAME | --display=NAME]\n";
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"--version"}, 0, "Vantrel 2.0\n", "", true},
        {{"--colour"}, 2, "", "vantrel: unknown argument: --colour\n" + usage},
        {{"-h"}, 0, usage, ""},
        {{"-display", ":5", "--version"}, 0, "Vantrel 2.0\n", "", true},
        {{"--display=:5", "-h"}, 0, usage, ""},
        {{"--help", "--version"}, 2, "", "vantrel: unknown argument: --version\n" + usage},
        {{"-display"}, 2, "", "vantrel: -display needs a display name\n" + usage},
        {{"--display", ""}, 2, "", "vantrel: --display needs a display name\n" + usage},
        {{"--display="}, 2, "", "vantrel: --display needs a display name\n" + usage},
        {{"-display=:5"}, 2, "", "vantrel: unknown argument: -display=:5\n" + usage},
        {{"-display", ":5", "now"}, 2, "", "vantrel: unknown argument: now\n" + usage},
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

// Each form of the display option opens the window on the display it names, also when DISPLAY
// names another (one where no server runs).
TEST(CommandLine, TheDisplayOptionNamesTheDisplayTheWindowOpensOn) {
    if (!e2e::HaveTools())
        GTEST_SKIP() << "Xvfb or xdotool is not available";
    x11test::TestServer server;
    ASSERT_TRUE(server.Ready());
    const std::string name = server.Name();
    const std::vector<std::string> forms[] = {
        {"-display", name}, {"--display", name}, {"--display=" + name}};
    for (const std::vector<std::string>& arguments : forms) {
        SCOPED_TRACE(arguments[0]);
        VantrelRun run(VantrelRun::Display::Named, x11test::UnusedDisplay(), std::nullopt,
                       arguments);
        ASSERT_TRUE(run.Started());
        EXPECT_NE(e2e::WaitForMainWindow(server), None) << run.Outcome();
    }
    // And the other way round: the option wins over a DISPLAY that would work.
    const std::string unused = x11test::UnusedDisplay();
    VantrelRun run(VantrelRun::Display::Named, name, std::nullopt, {"-display", unused});
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.WaitForExit(), 1) << run.Outcome();
    EXPECT_EQ(run.ErrorOutput(), "vantrel: cannot open the X display DISPLAY=" + unused + "\n");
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
