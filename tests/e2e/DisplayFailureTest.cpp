// The real program without a usable display: none named, one where no server runs, and the
// server going away under it.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using e2e::VantrelRun;
using x11test::TestServer;

namespace {

TEST(DisplayFailure, WithoutADisplayTheProgramSaysSoAndEndsWithCodeOne) {
    struct Case {
        const char* Name;
        VantrelRun::Display Display;
        std::string Value;
    };
    const Case cases[] = {
        {"DISPLAY unset", VantrelRun::Display::Unset, ""},
        {"DISPLAY empty", VantrelRun::Display::Named, ""},
        {"no server on the display", VantrelRun::Display::Named, x11test::UnusedDisplay()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        VantrelRun run(c.Display, c.Value);
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.WaitForExit(), 1) << run.ErrorOutput();
        EXPECT_NE(run.ErrorOutput().find("DISPLAY"), std::string::npos) << run.ErrorOutput();
        EXPECT_TRUE(run.Files().empty()) << "it left " << *run.Files().begin();
    }
}

// The server dies under the running program: it ends by itself, with a one-line message and a
// non-zero code, and leaves the settings file as it was.
TEST(DisplayFailure, LosingTheServerEndsTheProgramAndKeepsTheSettingsFile) {
    if (!e2e::HaveTools())
        GTEST_SKIP() << "Xvfb or xdotool is not available";
    TestServer server;
    ASSERT_TRUE(server.Ready());
    // A saved colour of pure red (the colour value keeps red in its low byte).
    const std::string saved = "255\r\n";
    VantrelRun run(VantrelRun::Display::Inherit, "", saved);
    ASSERT_NE(e2e::WaitForMainWindow(server, 0xFF0000), None)
        << "the window did not come up in the saved colour: " << run.ErrorOutput();
    struct stat before {};
    ASSERT_EQ(stat(run.SettingsPath().c_str(), &before), 0);

    server.Kill();
    auto killedAt = std::chrono::steady_clock::now();
    int code = run.WaitForExit();
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - killedAt);
    RecordProperty("end_after_server_loss_ms", int(took.count()));
    ASSERT_TRUE(run.Ended()) << "still running after the server went";
    EXPECT_GT(code, 0) << "a zero code, or ended by a signal";
    // One line, naming the display.
    const std::string said = "vantrel: lost the connection to the X server " + server.Name();
    EXPECT_EQ(run.ErrorOutput(), said + "\n");

    std::ifstream in(run.SettingsPath(), std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, saved);
    struct stat now {};
    ASSERT_EQ(stat(run.SettingsPath().c_str(), &now), 0);
    EXPECT_EQ(now.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(now.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(run.Files(), std::set<std::string>{"vantrel.ini"});
}

} // namespace
