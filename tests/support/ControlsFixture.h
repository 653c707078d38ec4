#pragma once
// A headless window system with an application object and one borderless form at the screen's
// top-left corner, so that a client point of the form is the same point of the screen.
// InteractiveFixture.h adds scripted input to it.
#include "tests/support/HeadlessFixture.h"

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Form.h"
#include "platform/vcl/graphics/Colors.h"
#include "platform/win/user/MessageBoxes.h"
#include "testing/LoopDriver.h"

#include <string>

class ControlsFixture : public testsupport::HeadlessFixture {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // Starts the window system (by default with the fixed font) with the application and form.
    void Start(const testsupport::HeadlessSetup& setup = {}) {
        Stop();
        HeadlessFixture::Start(setup);
        Application = new TApplication(nullptr);
        Application->SetTitle("Vantrel");
        Form = new TForm(Application);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 300, 200);
    }

    void Stop() {
        if (Application) {
            Screen->SetIdleHandler(nullptr);
            Application->Free();
            Application = nullptr;
            Form = nullptr;
        }
        HeadlessFixture::Stop();
    }

    // Shows the form (and, with `activate`, makes it the active window), then paints everything
    // pending.
    void ShowForm(bool activate = false) {
        Form->HandleNeeded();
        Form->Show();
        if (activate)
            SetActiveWindow(Form->Handle());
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

    TForm* Form = nullptr;
};
