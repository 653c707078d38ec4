#pragma once
// A headless sway with Xwayland, for tests of the real program under a Wayland compositor. sway
// refuses to run as root: as root, it runs as "nobody" with a runtime directory of its own (mode
// 700, as the Wayland libraries demand). Xwayland lets in only the compositor's own user; the
// config's first command, run once Xwayland's display is named, lets root in too and writes the
// display's name where the test finds it.
//
//     e2e::SwaySession sway;
//     if (!sway.Ready()) ... sway.Log() says why
//     VantrelRun run(VantrelRun::Display::Named, sway.DisplayName());
#include "tests/support/X11TestServer.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

class SwaySession {
public:
    // What the session needs that may be missing here; empty when it can start.
    static std::string Missing() {
        for (const char* program : {"sway", "Xwayland", "xhost", "xdotool"})
            if (!x11test::HaveProgram(program))
                return std::string(program) + " is not available";
        if (geteuid() == 0 && !getpwnam("nobody"))
            return "there is no user \"nobody\" to run sway as";
        return {};
    }

    SwaySession() {
        if (!Missing().empty())
            return;
        char pattern[] = "/tmp/vantrel-sway-XXXXXX";
        if (!mkdtemp(pattern))
            return;
        FBase = pattern;
        namespace fs = std::filesystem;
        const std::string runtime = FBase + "/run";
        fs::create_directory(runtime);
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
            if (chown(runtime.c_str(), uid, gid) != 0)
                return;
        }
        // sway reads its config from here as that user.
        chmod(FBase.c_str(), 0755);
        chmod(runtime.c_str(), 0700);
        std::ofstream(FBase + "/config")
            << "xwayland enable\n"
            << "output HEADLESS-1 resolution 1024x768\n"
            << "exec sh -c 'xhost +si:localuser:root >/dev/null 2>&1; "
               "echo \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/display.new\"; "
               "mv \"$XDG_RUNTIME_DIR/display.new\" \"$XDG_RUNTIME_DIR/display\"'\n";
        chmod((FBase + "/config").c_str(), 0644);
        Start(uid, gid, runtime);
        if (FPid <= 0)
            return;
        x11test::WaitFor([&] { return ReadDisplay(runtime) || Ended(); }, 15000);
        if (FName.empty())
            return;
        FPeer = XOpenDisplay(FName.c_str());
        if (!FPeer)
            return;
        // The tools the test runs (xdotool) talk to this display.
        setenv("DISPLAY", FName.c_str(), 1);
    }

    ~SwaySession() {
        if (FPeer)
            XCloseDisplay(FPeer);
        if (FPid > 0 && !Ended()) {
            kill(FPid, SIGTERM);
            x11test::Reap(FPid, 5000);
        }
        if (!FBase.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(FBase, ignored);
        }
    }

    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool Ready() const { return FPeer != nullptr; }
    const std::string& DisplayName() const { return FName; }
    Display* Peer() const { return FPeer; }

    // What sway said, for a failure message.
    std::string Log() const {
        std::ifstream in(FBase + "/sway.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Start(uid_t uid, gid_t gid, const std::string& runtime) {
        const std::string log = FBase + "/sway.log";
        const std::string config = FBase + "/config";
        const char* path = std::getenv("PATH");
        const std::string pathValue = path ? path : "/usr/bin:/bin";
        FPid = fork();
        if (FPid != 0)
            return;
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        prctl(PR_SET_PDEATHSIG, SIGTERM); // a change of user clears it
        clearenv();
        setenv("PATH", pathValue.c_str(), 1);
        setenv("HOME", FBase.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("WLR_BACKENDS", "headless", 1);
        setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
        setenv("WLR_RENDERER", "pixman", 1);
        execlp("sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    bool ReadDisplay(const std::string& runtime) {
        std::ifstream in(runtime + "/display");
        std::string name;
        if (!std::getline(in, name) || name.empty())
            return false;
        FName = name;
        return true;
    }

    // Whether sway has ended (reaps it once).
    bool Ended() {
        if (!FEnded && FPid > 0 && waitpid(FPid, nullptr, WNOHANG) == FPid)
            FEnded = true;
        return FPid <= 0 || FEnded;
    }

    std::string FBase;
    std::string FName;
    pid_t FPid = -1;
    bool FEnded = false;
    Display* FPeer = nullptr;
};

} // namespace e2e
