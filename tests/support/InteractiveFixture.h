#pragma once
// The controls' fixture (ControlsFixture.h) driven by scripted input: modal loops (ShowModal, a
// pop-up menu, the colour dialog) wait through the backend, and the test's script runs one step
// each time they do. The form is the active window once shown, so that keys reach it.
#include "tests/support/ControlsFixture.h"

#include <functional>
#include <string>

using testsupport::Step;

class InteractiveFixture : public ControlsFixture {
protected:
    void ShowForm() { ControlsFixture::ShowForm(true); }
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
