#pragma once
// A headless window system with the fixed test font and an application object; helpers to run
// the message loop, script what happens while it waits, and read the heaps.
#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/raster/Font.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/win/Heaps.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/MessagePump.h"
#include "platform/win/System.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

struct THeapFigures {
    std::size_t User = 0;
    std::size_t Gdi = 0;
    static THeapFigures Now() {
        return {win::HeapUsed(win::Heap::User), win::HeapUsed(win::Heap::Gdi)};
    }
    friend bool operator==(const THeapFigures&, const THeapFigures&) = default;
};

inline void PrintTo(const THeapFigures& h, std::ostream* os) {
    *os << "USER " << h.User << " bytes, GDI " << h.Gdi << " bytes";
}

class FormsFixture : public ::testing::Test {
protected:
    using Step = std::function<void(display::HeadlessBackend&)>;

    void SetUp() override {
        auto backend = std::make_unique<display::HeadlessBackend>(640, 480);
        Display = backend.get();
        win::SystemConfig config;
        config.Backend = std::move(backend);
        config.Machine = std::make_unique<host::FakeMachine>();
        config.Fonts = raster::CreateFixedEngine();
        win::Startup(std::move(config));
        SavedOpener = TControl::PopupMenuOpener;
        App = new TApplication(nullptr);
        App->SetTitle("Vantrel");
    }

    void TearDown() override {
        Display->SetIdleHandler(nullptr);
        TControl::PopupMenuOpener = SavedOpener;
        if (App && Application == App)
            App->Free();
        win::Shutdown();
    }

    // One step each time the program would wait; once the steps are used up, a further wait
    // stalls and fails the test with HeadlessStall instead of hanging.
    void Script(std::vector<Step> steps) {
        auto queue = std::make_shared<std::vector<Step>>(std::move(steps));
        auto next = std::make_shared<std::size_t>(0);
        Display->SetIdleHandler([queue, next](display::HeadlessBackend& screen) {
            if (*next >= queue->size())
                return false;
            (*queue)[(*next)++](screen);
            return true;
        });
    }

    static void Pump() { win::PumpPending(); }

    // Screen coordinates of a client point of a window.
    static POINT OnScreen(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }

    display::HeadlessBackend* Display = nullptr;
    TApplication* App = nullptr;

private:
    std::function<void(TComponent*, TPoint)> SavedOpener; // tests put their own in its place
};
