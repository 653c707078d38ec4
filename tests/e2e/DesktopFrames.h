#pragma once
// For the end-to-end tests that run the program under window managers which frame its window:
// a home of the test's own holding the managers' settings, and the frame a manager puts around a
// window, as the screen shows it.
#include "tests/e2e/VantrelRun.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {

// $HOME for the managers while the test runs: fvwm without its default button bar (which takes
// a strip of the screen), herbstluftwm with the rules of its default start but no bar, xfwm4 and
// twm as they come.
class ManagerHome {
public:
    ManagerHome() {
        char pattern[] = "/tmp/vantrel-frames-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        FPath = pattern;
        namespace fs = std::filesystem;
        fs::create_directories(FPath + "/.fvwm");
        std::ofstream(FPath + "/.fvwm/config") << "Style * ClickToFocus\n";
        const std::string herbst = FPath + "/.config/herbstluftwm";
        fs::create_directories(herbst);
        std::ofstream(herbst + "/autostart")
            << "#!/bin/sh\n"
               "hc() { herbstclient \"$@\"; }\n"
               "hc attr theme.title_height 15\n"
               "hc attr theme.floating.border_width 4\n"
               "hc rule focus=on\n"
               "hc rule floatplacement=smart\n"
               "hc rule windowtype~'_NET_WM_WINDOW_TYPE_(DIALOG|UTILITY|SPLASH)' floating=on\n"
               "hc rule windowtype~'_NET_WM_WINDOW_TYPE_(NOTIFICATION|DOCK|DESKTOP)' "
               "manage=off\n"
               "hc rule fixedsize floating=on\n"
               "touch \"$HOME/started\"\n";
        fs::permissions(herbst + "/autostart", fs::perms::owner_all);
        if (const char* old = std::getenv("HOME"))
            FOld = old;
        setenv("HOME", FPath.c_str(), 1);
    }
    ~ManagerHome() {
        if (FPath.empty())
            return;
        if (!FOld.empty())
            setenv("HOME", FOld.c_str(), 1);
        std::error_code ignored;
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
};

// The root's child that holds `w` (the manager's frame, or the window itself), with its border:
// what the screen shows of the window.
inline raster::Rect OuterFrame(const TestServer& server, Window w) {
    for (;;) {
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(server.Peer(), w, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        w = parent;
    }
    Window root = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(server.Peer(), w, &root, &x, &y, &width, &height, &border, &depth))
        return {};
    return raster::Rect::FromSize(x, y, int(width + 2 * border), int(height + 2 * border));
}

// Waits until the main window of the program is viewable, and says whether it became so: a
// manager that waits for the user to place it by hand holds the whole server meanwhile (twm
// does), so the test's own connection must not ask before; a tool of its own, stopped after a
// limit, does.
inline bool ShownWithoutUser(const TestServer&) {
    return x11test::Reap(x11test::Spawn({"xdotool", "search", "--sync", "--onlyvisible", "--name",
                                         MainCaption}),
                         10000) == 0;
}

} // namespace e2e
