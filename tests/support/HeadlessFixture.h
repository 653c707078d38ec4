#pragma once
// The window system on a headless screen (testing/HeadlessSystem.h), started before each test
// and shut down after it: by default a 640 x 480 screen, a fake machine and the fixed test font.
// A test folder's fixture derives from it and adds its own windows; a test that needs another
// screen or font restarts it with Start(setup).
#include "testing/HeadlessSystem.h"
#include "testing/LoopDriver.h"

#include "platform/win/Startup.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace testsupport {

// What a modal loop's wait runs: one step of a test's input.
using Step = std::function<void(display::HeadlessBackend&)>;

using win::HeadlessSetup;

class HeadlessFixture : public ::testing::Test {
public:
    static constexpr int ScreenWidth = 640;
    static constexpr int ScreenHeight = 480;

    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // Starts the window system, shutting down a running one first.
    void Start(const HeadlessSetup& setup = {}) {
        Stop();
        FSystem.emplace(setup);
        Screen = &FSystem->Screen();
        Machine = &FSystem->Machine();
    }

    void Stop() { FSystem.reset(); }

    // One step per wait of a modal loop (or of the program's loop); once they are used up, a
    // further wait stalls and the test fails with HeadlessStall instead of hanging.
    void Script(std::vector<Step> steps) {
        auto queue = std::make_shared<std::vector<Step>>(std::move(steps));
        auto next = std::make_shared<std::size_t>(0);
        Screen->SetIdleHandler([queue, next](display::HeadlessBackend& screen) {
            if (*next >= queue->size())
                return false;
            (*queue)[(*next)++](screen);
            return true;
        });
    }

    display::HeadlessBackend* Screen = nullptr;
    host::FakeMachine* Machine = nullptr;

private:
    std::optional<win::HeadlessSystem> FSystem;
};

} // namespace testsupport

inline POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
