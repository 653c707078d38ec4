#pragma once
// A shown form on a headless screen whose font has exact metrics: every glyph is a solid box 6
// wide and 12 high on its baseline (advance 7), every line 15 pixels (ascent 12, descent 3, no
// leading), so that pixel positions can be computed.
#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/vcl/Form.h"
#include "platform/win/MessagePump.h"
#include "platform/win/System.h"

#include <gtest/gtest.h>

class HeadlessFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<display::HeadlessBackend>(640, 480);
        FScreen = backend.get();
        win::SystemConfig config;
        config.Backend = std::move(backend);
        config.Machine = std::make_unique<host::FakeMachine>();
        config.Fonts = raster::CreateFixedEngine({12, 3, 0, 0, 7});
        win::Startup(std::move(config));
        FForm = new TForm(nullptr);
        FForm->SetBounds(100, 100, 200, 150);
        FForm->HandleNeeded();
        FForm->Show();
    }

    void TearDown() override {
        if (FForm)
            FForm->Free();
        win::Shutdown();
    }

    display::HeadlessBackend* FScreen = nullptr;
    TForm* FForm = nullptr;
};
