#pragma once
// For the end-to-end tests that run the program under window managers: a home of the test's own
// holding the managers' settings, and a wait for a manager that would have the user place the
// window by hand.
#include "tests/e2e/VantrelRun.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {

// $HOME (and the working directory) for the managers while the test runs: their own panels off
// (icewm's task bar, fluxbox's toolbar, jwm's tray, fvwm's button bar, herbstluftwm's bar, which
// needs programs we do not install, and i3's bar), so that the work area is what the test's
// panels leave; herbstluftwm with its default start; twm with its default settings, placing a
// window that names no place of its own by itself; the others as they come.
class ManagerHome {
public:
    ManagerHome() {
        char pattern[] = "/tmp/vantrel-home-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        FPath = pattern;
        namespace fs = std::filesystem;
        fs::create_directories(FPath + "/.icewm");
        std::ofstream(FPath + "/.icewm/preferences") << "ShowTaskBar=0\n";
        fs::create_directories(FPath + "/.fluxbox");
        std::ofstream(FPath + "/.fluxbox/init") << "session.screen0.toolbar.visible: false\n";
        std::ofstream(FPath + "/.jwmrc") << "<?xml version=\"1.0\"?>\n<JWM></JWM>\n";
        fs::create_directories(FPath + "/i3");
        // Marked as of the current format: an old one would be converted, with a bar added.
        std::ofstream(FPath + "/i3/config") << "# i3 config file (v4)\nfont pango:monospace 8\n";
        // twm would have the user place such a window, holding the whole server meanwhile: the
        // probe window with which the test server sees that a manager runs may be gone, and its
        // place unknown, by the time twm comes to it.
        {
            std::ifstream in("/etc/X11/twm/system.twmrc");
            std::ofstream out(FPath + "/.twmrc");
            out << in.rdbuf() << "\nRandomPlacement\n";
        }
        fs::create_directories(FPath + "/.fvwm");
        std::ofstream(FPath + "/.fvwm/config") << "Style * ClickToFocus\n";
        // herbstluftwm's default start without its panel; then a mark that it has run.
        const std::string herbst = FPath + "/.config/herbstluftwm";
        fs::create_directories(herbst);
        {
            std::ifstream in("/etc/xdg/herbstluftwm/autostart");
            std::ofstream out(herbst + "/autostart");
            for (std::string line; std::getline(in, line) && line != "# find the panel";)
                out << line << "\n";
            out << "touch \"$HOME/started\"\n";
        }
        fs::permissions(herbst + "/autostart", fs::perms::owner_all);
        if (const char* old = std::getenv("HOME"))
            FOld = old;
        setenv("HOME", FPath.c_str(), 1);
        std::error_code ignored;
        FOldDir = fs::current_path(ignored);
        fs::current_path(FPath, ignored); // i3's settings are named relative to it
    }
    ~ManagerHome() {
        if (FPath.empty())
            return;
        std::error_code ignored;
        std::filesystem::current_path(FOldDir, ignored);
        if (!FOld.empty())
            setenv("HOME", FOld.c_str(), 1);
        std::filesystem::remove_all(FPath, ignored);
    }
    // Waits until the manager has read its settings: herbstluftwm's rules come from a script
    // that runs while it already manages windows.
    bool Started(const std::string& manager) const {
        return manager != "herbstluftwm" ||
               WaitFor([&] { return std::filesystem::exists(FPath + "/started"); });
    }
    ManagerHome(const ManagerHome&) = delete;
    ManagerHome& operator=(const ManagerHome&) = delete;

private:
    std::string FPath, FOld;
    std::filesystem::path FOldDir;
};

// Waits until the main window of the program is viewable, and says whether it became so: a
// manager that waits for the user to place it by hand holds the whole server meanwhile (twm
// does), so the test's own connection must not ask before; a tool of its own, stopped after a
// limit, does.
inline bool ShownWithoutUser() {
    return x11test::Reap(x11test::Spawn({"xdotool", "search", "--sync", "--onlyvisible", "--name",
                                         MainCaption}),
                         10000) == 0;
}

} // namespace e2e
