#pragma once
// A shown form on the headless screen, whose fixed font has exact metrics: every glyph is a
// solid box 6 wide and 12 high on its baseline (advance 7), every line 15 pixels (ascent 12,
// descent 3, no leading), so that pixel positions can be computed.
#include "tests/support/HeadlessFixture.h"

#include "platform/vcl/forms/Form.h"

class HeadlessFormTest : public testsupport::HeadlessFixture {
protected:
    void SetUp() override {
        Start();
        FForm = new TForm(nullptr);
        FForm->SetBounds(100, 100, 200, 150);
        FForm->HandleNeeded();
        FForm->Show();
    }

    void TearDown() override {
        if (FForm)
            FForm->Free();
        Stop();
    }

    TForm* FForm = nullptr;
};
