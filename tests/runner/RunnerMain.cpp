// vantrel-scenario SCRIPT: the real program on the headless screen, driven by a script.
#include "ScenarioRunner.h"
#include "ScenarioScript.h"
#include "app/VantrelProgram.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // The exit status is 2 when the script could not be run at all, 1 when one of its commands
    // failed and 0 when it passed.
    if (argc != 2) {
        std::cerr << "usage: vantrel-scenario SCRIPT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "vantrel-scenario: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<scenario::Command> commands;
    try {
        commands = scenario::ParseScript(text.str());
    } catch (const scenario::ScriptError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 2;
    }
    // mkdtemp writes the chosen name over the six X, so this has to be a writable array.
    char pattern[] = "/tmp/vantrel-scenario-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::cerr << "vantrel-scenario: cannot make a working directory\n";
        return 2;
    }
    std::string work = pattern;
    scenario::Runner runner(std::move(commands), VantrelProgram, work, fs::current_path().string());
    scenario::Outcome outcome = runner.Run();
    std::error_code ec;
    // A readonly command may have hit the directory itself, and without owner rights its entries
    // could not be removed. The error code keeps a failed clean-up from throwing before the
    // outcome is printed.
    fs::permissions(work, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(work, ec);
    if (!outcome.Passed) {
        std::cerr << argv[1] << ": " << outcome.Message << "\n";
        return 1;
    }
    std::cout << argv[1] << ": passed\n";
    return 0;
}
