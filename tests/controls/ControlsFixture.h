#pragma once
// A headless window system with an application object and one borderless form at the screen's
// top-left corner, so that a client point of the form is the same point of the screen.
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

#include <memory>
#include <string>

class ControlsFixture : public ::testing::Test {
protected:
    static constexpr int ScreenWidth = 640;
    static constexpr int ScreenHeight = 480;

    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // Starts the window system; the fixed font engine gives every character 7 x 15 pixels.
    void Start(int timerSlots = 32, bool realFonts = false) {
        auto backend = std::make_unique<display::HeadlessBackend>(ScreenWidth, ScreenHeight);
        Screen = backend.get();
        win::SystemConfig config;
        config.Backend = std::move(backend);
        config.Machine = std::make_unique<host::FakeMachine>();
        if (!realFonts)
            config.Fonts = raster::CreateFixedEngine();
        config.TimerSlots = timerSlots;
        win::Startup(std::move(config));
        Application = new TApplication(nullptr);
        Application->SetTitle("Vantrel");
        Form = new TForm(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 300, 200);
    }

    void Stop() {
        if (!Application)
            return;
        Screen->SetIdleHandler(nullptr);
        Application->Free();
        Application = nullptr;
        Form = nullptr;
        win::Shutdown();
    }

    // Shows the form and paints everything pending.
    void ShowForm() {
        Form->HandleNeeded();
        Form->Show();
        win::PumpPending();
    }

    // The screen's pixel as a colour value (red in the low byte), to compare with ColorToRGB.
    TColor PixelAt(int x, int y) const {
        raster::Pixel p = Screen->PixelAt(x, y);
        return TColor(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
    }
    static TColor Rgb(TColor color) { return ColorToRGB(color); }

    // The part of the form waiting for a repaint, empty when none.
    RECT FormUpdateRect() const {
        RECT r{0, 0, 0, 0};
        if (!GetUpdateRect(Form->Handle(), &r, FALSE))
            r = RECT{0, 0, 0, 0};
        return r;
    }

    display::HeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
};

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
