// The runner's commands that a script cannot check by itself: a bound that does not hold, or
// that is put to no number, must fail the script at its line, as a wrong use of press, release
// and drag must.
#include "ScenarioRunner.h"
#include "ScenarioScript.h"
#include "app/VantrelProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

scenario::Outcome RunScript(const std::string& text) {
    char pattern[] = "/tmp/vantrel-runner-test-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    scenario::Runner runner(scenario::ParseScript(text), VantrelProgram, pattern, pattern);
    scenario::Outcome outcome = runner.Run();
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

} // namespace
