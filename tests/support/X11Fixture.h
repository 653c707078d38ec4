#pragma once
// The opening every test on a real X server shares: a private server (TestServer), the reason to
// skip where it or a tool the test drives is missing, and the X11 backend connected to it.
//
//     x11test::X11Fixture f({.WindowManager = true, .Tools = {"xdotool"}});
//     X11_REQUIRE_BACKEND(f);
//
// A test that prepares the server before the backend connects (docks, a pretend manager) asks
// for no connection, then connects itself:
//
//     x11test::X11Fixture f({.Connect = false});
//     X11_REQUIRE_SERVER(f);
//     ...
//     ASSERT_TRUE(f.Connect()) << f.Error;
#include "tests/support/X11TestServer.h" // first: gtest must come before Xlib

#include "platform/display/x11/X11Backend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace x11test {

class X11Fixture {
public:
    struct Options {
        int Depth = 24;
        bool WindowManager = false;                  // openbox, or `Manager`
        std::vector<std::string> ServerOptions = {}; // to Xvfb as they are (-cc 5, +extension ...)
        std::vector<std::string> Launcher = {}; // before Xvfb (setpriv, to run it as another user)
        std::vector<std::string> Manager = {};  // the manager's command line
        std::vector<std::string> Tools = {};    // programs the test runs against the server
        bool Connect = true;                    // connect the backend at once
    };

    X11Fixture() : X11Fixture(Options{}) {}
    explicit X11Fixture(Options options)
        : Server(options.Depth, options.WindowManager, options.ServerOptions, options.Launcher,
                 options.Manager),
          FOptions(std::move(options)) {
        if (FOptions.Connect && Missing().empty())
            Connect();
    }

    // Why the test cannot run here; empty when it can.
    std::string Missing() const {
        if (!Server.Ready()) {
            std::string manager = FOptions.Manager.empty() ? "openbox" : FOptions.Manager[0];
            return std::string("Xvfb") + (FOptions.WindowManager ? " or " + manager : "") +
                   " is not available";
        }
        for (const std::string& tool : FOptions.Tools)
            if (!HaveProgram(tool))
                return tool + " is not available";
        return {};
    }

    // Connects the backend to the server (DISPLAY names it); false, with Error, when it cannot.
    bool Connect() {
        Backend.reset(); // one backend at a time, as the program has
        Backend = display::CreateX11Backend(Error);
        return Backend != nullptr;
    }

    // One round trip: everything the backend sent has been carried out by the server.
    void Sync() {
        Backend->Wait(Backend->Now());
        Backend->PointerPosition();
    }

    // Lets the backend handle what arrives until `done` holds (or a generous limit passes).
    bool Pump(const std::function<bool()>& done, int limitMs = 5000) {
        return WaitFor(
            [&] {
                Backend->Wait(Backend->Now());
                return done();
            },
            limitMs);
    }

    // Runs xdotool with `args` (the test names it in Tools) and collects the backend's events
    // until `done` holds for them. The backend reads the events while the tool runs, as it would
    // live: xdotool maps characters missing from the keyboard to a spare key only for the moment
    // of the press.
    std::vector<display::InputEvent>
    Xdotool(std::vector<std::string> args,
            const std::function<bool(const std::vector<display::InputEvent>&)>& done) {
        args.insert(args.begin(), "xdotool");
        pid_t tool = Spawn(args);
        auto events = Collect(*Backend, done);
        Reap(tool);
        return events;
    }

    // Shows a surface and looks until its window (named `title`) is viewable; None if it never is.
    Window Show(display::SurfaceId id, const std::string& title) {
        Backend->ShowSurface(id);
        Window w = None;
        if (!Server.WaitForWindow(title, w) || !Pump([&] { return Server.Viewable(w); }))
            return None;
        return w;
    }

    TestServer Server;
    std::string Error;
    std::unique_ptr<display::Backend> Backend;

private:
    Options FOptions;
};

} // namespace x11test

// Skips the test where the server or a tool is missing.
#define X11_REQUIRE_SERVER(f)                                                                      \
    if (const std::string missing = (f).Missing(); !missing.empty())                               \
    GTEST_SKIP() << missing

// That, and fails the test where the backend could not connect to a server that runs.
#define X11_REQUIRE_BACKEND(f)                                                                     \
    X11_REQUIRE_SERVER(f);                                                                         \
    ASSERT_NE((f).Backend, nullptr) << (f).Error
