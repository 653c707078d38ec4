#pragma once
// Runs a program on the headless screen, driven by a scenario script: the script's setup comes
// first, `start` runs the program, and every command after it runs whenever the program waits
// for something to happen (the headless screen's idle handler). See docs/scenarios.md.
#include "ScenarioScript.h"

#include "testing/HeadlessSystem.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace display {
class HeadlessBackend;
}
namespace raster {
class Surface;
}

namespace scenario {

struct Outcome {
    bool Passed = false;
    int FailedLine = 0;  // the script line that failed, 0 when none
    std::string Message; // what failed
};

class Runner {
public:
    // `program` is the program's body (it runs inside the application object); the script's files
    // live in `workDirectory`, which is the current directory while the program runs; screenshots
    // go to `outputDirectory`.
    Runner(std::vector<Command> commands, std::function<void()> program, std::string workDirectory,
           std::string outputDirectory);
    Outcome Run();

private:
    // One command of the setup or of the run; false when it failed (the failure is recorded).
    bool Setup(const Command& c);
    void Start(const Command& c);
    // The idle handler: runs commands until one needs the program to go on.
    bool Idle(display::HeadlessBackend& screen);
    // Runs one command while the program runs; true when the program must go on before the
    // next command.
    bool During(const Command& c, display::HeadlessBackend& screen);
    void After(const Command& c);
    // What `screenshot` writes: the screen or a part of it, zoomed, the desktop recoloured.
    raster::Surface Picture(const Command& c, display::HeadlessBackend& screen) const;
    bool Expect(const Command& c, display::HeadlessBackend* screen);
    void Fail(const Command& c, const std::string& message);
    void EndProgram();

    std::vector<Command> FCommands;
    std::function<void()> FProgram;
    std::string FWorkDirectory;
    std::string FOutputDirectory;
    std::size_t FNext = 0;
    Outcome FOutcome;
    bool FFailed = false;
    bool FEnding = false;
    bool FRunning = false;
    bool FEnded = false;
    int FExitCode = -1;
    std::optional<win::HeadlessSystem> FSystem; // from `start` to the end of the script
    // Steps of a command that need the program to go on between them (open the menu, then pick
    // an entry), one at each idle; each returns false when it failed.
    struct PendingStep {
        Command Of;
        std::function<bool(display::HeadlessBackend&, std::string& failure)> Run;
    };
    std::vector<PendingStep> FPendingSteps;

    // Setup
    int FScreenWidth = 640;
    int FScreenHeight = 480;
    int FPalette = 0;
    bool FFixedFont = false;
    std::optional<unsigned> FDesktop; // screenshots' colour where no window is
    int FTimerSlots = 32;
};

} // namespace scenario
