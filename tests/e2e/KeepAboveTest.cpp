// The real program under window managers that keep no topmost state (twm, evilwm, fvwm) and one
// that does (openbox): another program's window activated over ours ends below it, the other
// program keeping the focus; and one that raises itself whenever it is covered is answered a few
// times only. (matchbox, which runs ours as a window filling the screen, has ours not kept above:
// the desktops table checks it.)
#include "tests/e2e/Pinger.h"
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

// A file of the test's own, for a manager's settings.
class ConfigFile {
public:
    explicit ConfigFile(const std::string& text) {
        char pattern[] = "/tmp/vantrel-wmrc-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            return;
        close(fd);
        FPath = pattern;
        std::ofstream(FPath) << text;
    }
    ~ConfigFile() {
        if (!FPath.empty())
            unlink(FPath.c_str());
    }
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

struct Desktop {
    const char* Name;
    std::vector<std::string> Command; // "RC" stands for the settings file
    const char* Settings;
    bool KeepsAbove; // the manager itself keeps a topmost window over the others

    std::vector<std::string> CommandWith(const std::string& rc) const {
        std::vector<std::string> out = Command;
        std::replace(out.begin(), out.end(), std::string("RC"), rc);
        return out;
    }
    const std::string& Program() const { return Command[Command[0] == "env" ? 2 : 0]; }
};

const Desktop Managers[] = {
    // twm would wait for the user to place a window whose position the hints do not give; in
    // the C locale it loads one font, not a font set of every charset.
    {"twm", {"env", "LC_ALL=C", "twm", "-f", "RC"}, "RandomPlacement\n", false},
    {"evilwm", {"evilwm"}, "", false},
    // Without its default panels and banner.
    {"fvwm", {"fvwm", "-f", "RC"}, "# nothing but the defaults\n", false},
    {"openbox", {"openbox", "--sm-disable"}, "", true},
};

void PrintTo(const Desktop& d, std::ostream* out) {
    *out << d.Name;
}

Window FocusWindow(const TestServer& server) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(server.Peer(), &focus, &revert);
    return focus;
}

// Whether `w` has the focus: as the manager says where it says, else as the server says.
bool Focused(const TestServer& server, Window w) {
    if (e2e::Supports(server, "_NET_ACTIVE_WINDOW"))
        return e2e::ActiveWindow(server) == w;
    const Window focus = FocusWindow(server);
    return focus == w || (focus != None && server.TopLevel(focus) == server.TopLevel(w));
}

// Raises a window of another program as one that fights for the top would.
void RaiseItself(const TestServer& server, Window w) {
    XRaiseWindow(server.Peer(), w);
    XSync(server.Peer(), False);
}

class KeepAbove : public testing::TestWithParam<Desktop> {
protected:
    void SetUp() override {
        const Desktop& d = GetParam();
        if (!x11test::HaveProgram(d.Program()))
            GTEST_SKIP() << d.Name << " is not installed";
    }
};

// Another program's window over ours, activated: ours ends above it, and the other keeps the
// focus.
TEST_P(KeepAbove, StaysAboveAnActivatedWindowOfAnotherProgram) {
    const Desktop& d = GetParam();
    ConfigFile settings(d.Settings);
    TestServer server(24, true, {}, {}, d.CommandWith(settings.Path()));
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();

    // The program activates its window as it starts; the other program comes after that.
    ASSERT_TRUE(WaitFor([&] { return Focused(server, main); })) << "ours was not activated";
    const raster::Rect ours = server.Geometry(main);
    // Over part of ours, on the screen.
    Window other = server.CreateForeignWindow(
        raster::Rect::FromSize(ours.Left - 100, ours.Top - 100, 200, 150), "other program");
    ASSERT_TRUE(WaitFor([&] { return server.Viewable(other); }));
    e2e::Activate(server, other);
    ASSERT_TRUE(WaitFor([&] { return Focused(server, other); }))
        << "the other window was not activated";
    EXPECT_TRUE(WaitFor([&] { return server.StackedAbove(main, other); }))
        << "ours stays below the other program's window";
    // Where both show, ours does: the client area's background, not the other's colour.
    EXPECT_TRUE(WaitFor([&] {
        const raster::Rect where = server.Geometry(main);
        return e2e::CountOf(
                   server.Pixels(raster::Rect::FromSize(where.Left + e2e::ClientLeft + 2,
                                                        where.Top + e2e::ClientTop + 50, 10, 10)),
                   e2e::ButtonFace) == 100;
    })) << "the other program's window shows over ours";
    EXPECT_TRUE(Focused(server, other)) << "ours took the focus";
}

// Another program whose window raises itself whenever it is covered: ours raises itself over
// it a few times, then leaves it on top (no war of raises).
// Where the manager keeps ours above, ours has no raises of its own to count.
class RaiseWar : public KeepAbove {};

TEST_P(RaiseWar, RaisesOverAWindowThatRaisesItselfAreFew) {
    const Desktop& d = GetParam();
    ConfigFile settings(d.Settings);
    TestServer server(24, true, {}, {}, d.CommandWith(settings.Path()));
    REQUIRE_SERVER(server);
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    Display* peer = server.Peer();

    const raster::Rect ours = server.Geometry(main);
    // Wholly on the screen, so that it is unobscured once on top: a part off the screen counts
    // as covered.
    Window fighter = server.CreateForeignWindow(
        raster::Rect::FromSize(ours.Left - 100, ours.Top - 100, 200, 150), "fighter");
    XSelectInput(peer, fighter, VisibilityChangeMask);
    // On the side of the screen away from ours (wherever the manager put it), taking turns
    // between two places.
    const int probeX = ours.Left + ours.Width() / 2 < 512 ? 980 : 10;
    const int probeY = ours.Top + ours.Height() / 2 < 384 ? 600 : 10;
    bool probeLower = false;
    Window probe =
        server.CreateForeignWindow(raster::Rect::FromSize(probeX, probeY, 10, 10), "probe");
    ASSERT_TRUE(WaitFor([&] { return server.Viewable(fighter) && server.Viewable(probe); }));
    e2e::Pinger program(server, main);
    // The manager has carried out what was asked of it before: the probe, moved by a
    // request to the manager, is there once the manager has come to it.
    auto managerDone = [&] {
        const raster::Rect was = server.Geometry(probe);
        probeLower = !probeLower;
        XMoveWindow(peer, probe, probeX, probeY + (probeLower ? 50 : 0));
        XSync(peer, False);
        ASSERT_TRUE(WaitFor([&] { return server.Geometry(probe).Top != was.Top; }))
            << "the manager did not move the probe";
    };
    // The fighter's raise carried out, the program's answer to it, and that carried out.
    auto settle = [&] {
        managerDone();
        ASSERT_TRUE(program.Ping()) << "the program does not answer";
        managerDone();
    };
    auto covered = [&] { return x11test::WasCovered(peer, fighter); };
    settle();
    covered();
    // The fighter raises itself, and again whenever ours covers it; the fight ends after a
    // round in which ours did not.
    int raises = 0;
    for (int round = 0; round < 40; ++round) {
        RaiseItself(server, fighter);
        settle();
        if (!covered())
            break;
        ++raises;
    }
    EXPECT_GE(raises, 1) << "ours never raised itself over the fighter";
    EXPECT_LE(raises, 10) << "a war of raises";
    EXPECT_TRUE(server.StackedAbove(fighter, main));
}

std::string NameOf(const testing::TestParamInfo<Desktop>& info) {
    return info.param.Name;
}

std::vector<Desktop> NotKeepingAbove() {
    std::vector<Desktop> out;
    std::copy_if(std::begin(Managers), std::end(Managers), std::back_inserter(out),
                 [](const Desktop& d) { return !d.KeepsAbove; });
    return out;
}

INSTANTIATE_TEST_SUITE_P(Tested, KeepAbove, testing::ValuesIn(Managers), NameOf);
INSTANTIATE_TEST_SUITE_P(Tested, RaiseWar, testing::ValuesIn(NotKeepingAbove()), NameOf);

} // namespace
