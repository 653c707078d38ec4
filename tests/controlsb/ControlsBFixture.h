#pragma once
// A headless window system with an application object and one borderless form at the screen's
// top-left corner (a client point of the form is the same point of the screen). Modal loops
// (ShowModal, a pop-up menu, the colour dialog) wait through the backend; the test's script runs
// one step each time they do.
#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/raster/Font.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Form.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/MessagePump.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Step = std::function<void(display::HeadlessBackend&)>;

inline POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ControlsBFixture : public ::testing::Test {
protected:
    static constexpr int ScreenWidth = 640;
    static constexpr int ScreenHeight = 480;

    void SetUp() override {
        auto backend = std::make_unique<display::HeadlessBackend>(ScreenWidth, ScreenHeight);
        Screen = backend.get();
        win::SystemConfig config;
        config.Backend = std::move(backend);
        config.Machine = std::make_unique<host::FakeMachine>();
        config.Fonts = raster::CreateFixedEngine();
        win::Startup(std::move(config));
        Application = new TApplication(nullptr);
        Application->SetTitle("Vantrel");
        Form = new TForm(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 300, 200);
    }

    void TearDown() override {
        Screen->SetIdleHandler(nullptr);
        Application->Free();
        Application = nullptr;
        Form = nullptr;
        win::Shutdown();
    }

    // Shows the form, makes it the active window and paints everything pending.
    void ShowForm() {
        Form->HandleNeeded();
        Form->Show();
        SetActiveWindow(Form->Handle());
        win::PumpPending();
    }

    // One step per wait of a modal loop; once they are used up, a further wait stalls and the
    // test fails with HeadlessStall instead of hanging.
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

    // The screen's pixel as a colour value (red in the low byte).
    TColor PixelAt(int x, int y) const {
        raster::Pixel p = Screen->PixelAt(x, y);
        return TColor(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
    }

    display::HeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
};

// Steps of a script.
inline Step ClickAt(POINT p, display::Button button = display::Button::Left) {
    return [p, button](display::HeadlessBackend& s) { s.Click(p.x, p.y, button); };
}
inline Step MoveTo(POINT p) {
    return [p](display::HeadlessBackend& s) { s.MovePointer(p.x, p.y); };
}
inline Step Press(display::Button button) {
    return [button](display::HeadlessBackend& s) { s.PressButton(button); };
}
inline Step Release(display::Button button) {
    return [button](display::HeadlessBackend& s) { s.ReleaseButton(button); };
}
inline Step Key(unsigned vk, std::string text = {}) {
    return [vk, text](display::HeadlessBackend& s) { s.TypeKey(vk, 0, text); };
}
// A step decided when it runs (a rectangle that exists only once a dialog is up).
inline Step Later(std::function<Step()> make) {
    return [make](display::HeadlessBackend& s) { make()(s); };
}
