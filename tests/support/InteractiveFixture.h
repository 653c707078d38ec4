#pragma once
// A headless window system with an application object and one borderless form at the screen's
// top-left corner (a client point of the form is the same point of the screen). Modal loops
// (ShowModal, a pop-up menu, the colour dialog) wait through the backend; the test's script runs
// one step each time they do.
#include "tests/support/HeadlessFixture.h"

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Form.h"
#include "platform/vcl/graphics/Colors.h"
#include "platform/win/user/MessageBoxes.h"
#include "testing/LoopDriver.h"

#include <functional>
#include <string>

using testsupport::Step;

class InteractiveFixture : public testsupport::HeadlessFixture {
protected:
    void SetUp() override {
        Start();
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
        Stop();
    }

    // Shows the form, makes it the active window and paints everything pending.
    void ShowForm() {
        Form->HandleNeeded();
        Form->Show();
        SetActiveWindow(Form->Handle());
        win::PumpPending();
    }

    // The screen's pixel as a colour value (red in the low byte).
    TColor PixelAt(int x, int y) const {
        raster::Pixel p = Screen->PixelAt(x, y);
        return TColor(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
    }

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
