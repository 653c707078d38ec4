#pragma once
// A form with a colour dialog to open over it, and what the tests of the dialog ask of it while
// it is open.
#include "tests/support/InteractiveFixture.h"

#include "platform/vcl/forms/ColorDialog.h"

#include <functional>

// The open dialog's controls; a test that finds none open fails.
inline TColorDialog::TOpenDialog Open() {
    auto view = TColorDialog::OpenDialog();
    if (!view) {
        ADD_FAILURE() << "no colour dialog is open";
        return {};
    }
    return *view;
}

// Runs a check on the open dialog, then goes on with the step.
inline Step Inspect(std::function<void(const TColorDialog::TOpenDialog&)> check, Step then) {
    return Later([check, then] {
        check(Open());
        return then;
    });
}

class ColorDialogFixture : public InteractiveFixture {
protected:
    void SetUp() override {
        InteractiveFixture::SetUp();
        ShowForm();
        Dialog = new TColorDialog(Form);
    }

    TColorDialog* Dialog = nullptr;
};
