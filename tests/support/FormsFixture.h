#pragma once
// A headless window system with the fixed test font and an application object; helpers to run
// the message loop, script what happens while it waits, and read the heaps.
#include "tests/support/HeadlessFixture.h"

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Form.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/MessageBoxes.h"
#include "testing/LoopDriver.h"

#include <functional>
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

class FormsFixture : public testsupport::HeadlessFixture {
protected:
    using Step = testsupport::Step;

    void SetUp() override {
        Start();
        App = new TApplication(nullptr);
        App->SetTitle("Vantrel");
    }

    void TearDown() override {
        Screen->SetIdleHandler(nullptr);
        if (App && Application == App)
            App->Free();
        Stop();
    }

    static void Pump() { win::PumpPending(); }

    // Screen coordinates of a client point of a window.
    static POINT OnScreen(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }

    TApplication* App = nullptr;
};
