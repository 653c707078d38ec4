#pragma once
// twm (no EWMH at all) for tests of the backend under it, told to place new windows itself rather
// than wait for the user to place them.
//
//     x11test::Twm twm;
//     x11test::X11Fixture f({.WindowManager = true, .Manager = twm.Command()});
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace x11test {

struct Twm {
    Twm() {
        char pattern[] = "/tmp/vantrel-twmrc-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            return;
        Path = pattern;
        const std::string rc = "RandomPlacement\n";
        (void)!write(fd, rc.data(), rc.size());
        close(fd);
    }
    ~Twm() {
        if (!Path.empty())
            unlink(Path.c_str());
    }
    Twm(const Twm&) = delete;
    Twm& operator=(const Twm&) = delete;
    // In the C locale twm loads one font, not a font set of every charset: it starts sooner.
    std::vector<std::string> Command() const { return {"env", "LC_ALL=C", "twm", "-f", Path}; }
    std::string Path;
};

} // namespace x11test
