// The runner's commands that a script cannot check by itself: a bound that does not hold, or
// that is put to no number, must fail the script at its line, as a wrong use of press, release
// and drag must; a screenshot of a part of the screen holds that part, zoomed, with the desktop in
// the script's colour.
#include "ScenarioRunner.h"
#include "ScenarioScript.h"
#include "app/VantrelProgram.h"
#include "platform/raster/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs a script; `shot`, when given, receives the screenshot shot.png the script wrote.
scenario::Outcome RunScript(const std::string& text, raster::Surface* shot = nullptr) {
    char pattern[] = "/tmp/vantrel-runner-test-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    scenario::Runner runner(scenario::ParseScript(text), VantrelProgram, pattern, pattern);
    scenario::Outcome outcome = runner.Run();
    if (shot) {
        EXPECT_TRUE(raster::ReadPng(std::string(pattern) + "/shot.png", *shot));
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
    return outcome;
}

TEST(ScenarioRunner, BoundsHoldOrFailAtTheirLine) {
    const struct {
        const char* Line;
        bool Holds;
        const char* Said; // part of the failure's message
    } cases[] = {
        {"expect Form1.Left >= 451", true, ""},
        {"expect Form1.Left <= 451", true, ""},
        {"expect Form1.Left >= 452", false, "it is 451"},
        {"expect Form1.Left <= 450", false, "it is 451"},
        {"expect Form1.Panel6.Caption >= -5", true, ""},
        {"expect Form1.Color >= 0", false, "not a number"},
        {"expect Form1.Panel4.Caption <= 5", false, "not a number"},
        {"expect Form1.Left >= many", false, "not a number: many"},
        {"expect Form1.Left 451 452", false, "expect PROPERTY VALUE"},
        {"press 10 10 middle", false, "left out or right"},
        {"release 10", false, "missing number"},
        {"drag 10 10 20", false, "missing number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        scenario::Outcome outcome =
            RunScript(std::string("font fixed\nstart\nadvance 2000\n") + c.Line + "\n");
        EXPECT_EQ(outcome.Passed, c.Holds) << outcome.Message;
        if (!c.Holds) {
            EXPECT_EQ(outcome.FailedLine, 4);
            EXPECT_NE(outcome.Message.find(c.Said), std::string::npos) << outcome.Message;
        }
    }
}

TEST(ScenarioRunner, AScreenshotOfAPartIsThatPartZoomedWithTheDesktopRecoloured) {
    // The main window's outer corner is at (451, 328) on the 640 x 480 screen; a part of 4 x 3
    // from 2 left and above it, twice enlarged: desktop, then the window's black frame.
    raster::Surface shot;
    scenario::Outcome outcome =
        RunScript("font fixed\ndesktop 3A6EA5\nstart\nscreenshot shot.png 449 326 4 3 2\n", &shot);
    ASSERT_TRUE(outcome.Passed) << outcome.Message;
    ASSERT_EQ(shot.Width(), 8);
    ASSERT_EQ(shot.Height(), 6);
    for (int x : {0, 1, 2, 3})
        EXPECT_EQ(shot.At(x, 5), 0x3A6EA5u) << x; // left of the window
    for (int x : {4, 5, 6, 7})
        EXPECT_EQ(shot.At(x, 4), 0x000000u) << x; // the frame's top row
    EXPECT_EQ(shot.At(7, 0), 0x3A6EA5u);          // above it

    const struct {
        const char* Line;
        const char* Said;
    } wrong[] = {
        {"screenshot shot.png 600 400 50 10", "not a part of the screen"},
        {"screenshot shot.png 0 0 0 10", "not a part of the screen"},
        {"screenshot shot.png 0 0 10 10 0", "a zoom outside 1 to 8"},
        {"screenshot shot.png 0 0 10", "screenshot FILE [X Y WIDTH HEIGHT [ZOOM]]"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.Line);
        outcome = RunScript(std::string("font fixed\nstart\n") + c.Line + "\n");
        EXPECT_FALSE(outcome.Passed);
        EXPECT_EQ(outcome.FailedLine, 3);
        EXPECT_NE(outcome.Message.find(c.Said), std::string::npos) << outcome.Message;
    }
}

} // namespace
