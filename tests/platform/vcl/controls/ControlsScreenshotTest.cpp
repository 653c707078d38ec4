// A form with one of each control, drawn with the installed fonts. With VANTREL_CONTROLS_PNG set
// to a path, the screen is written there as a PNG (the picture in the documentation).
#include "tests/support/ControlsFixture.h"

#include "platform/raster/Png.h"
#include "platform/vcl/controls/Gauge.h"
#include "platform/vcl/controls/Image.h"
#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Panel.h"
#include "platform/vcl/controls/Timer.h"
#include "platform/vcl/forms/BitBtn.h"
#include "platform/vcl/graphics/Bitmap.h"

#include <cstdlib>

namespace {

class ScreenshotTest : public ControlsFixture {
protected:
    void SetUp() override { Start({.RealFonts = true}); }

    TLabel* AddLabel(int left, int top, int width, const std::string& caption,
                     TAlignment alignment) {
        auto* label = new TLabel(Form);
        label->SetParent(Form);
        label->SetAlignment(alignment);
        label->Font()->SetName("MS Sans Serif");
        label->Font()->SetHeight(-11);
        label->Font()->SetStyle(TFontStyles{fsBold});
        label->Font()->SetColor(clBlack);
        label->SetBounds(left, top, width, 13);
        label->SetCaption(caption);
        return label;
    }
    TGauge* AddGauge(int top, int progress) {
        auto* panel = new TPanel(Form);
        panel->SetParent(Form);
        panel->SetBounds(84, top, 73, 21);
        auto* gauge = new TGauge(Form);
        gauge->SetParent(panel);
        gauge->SetBounds(1, 1, 71, 19);
        gauge->SetBorderStyle(bsNone);
        gauge->SetShowText(false);
        gauge->SetBackColor(clYellow);
        gauge->SetProgress(progress);
        gauge->SetForeColor(progress < 30 ? clRed : clGreen);
        return gauge;
    }
    TPanel* AddCaptionPanel(int left, int top, int width, const std::string& caption) {
        auto* panel = new TPanel(Form);
        panel->SetParent(Form);
        panel->SetBounds(left, top, width, 21);
        panel->SetBevelOuter(bvLowered);
        panel->Font()->SetName("MS Sans Serif");
        panel->Font()->SetHeight(-11);
        panel->Font()->SetColor(clBlack);
        panel->SetCaption(caption);
        return panel;
    }
};

TEST_F(ScreenshotTest, EveryControlOnOneForm) {
    Form->SetBorderStyle(bsDialog);
    Form->SetBorderIcons(TBorderIcons{biSystemMenu});
    Form->SetCaption("Steuerelemente");
    Form->SetBounds(10, 10, 340, 170);

    // The main window's layout: free memory, change, and three gauges with their labels.
    AddCaptionPanel(4, 4, 77, "12.345 MB");
    AddCaptionPanel(84, 4, 73, "-4096");
    AddLabel(39, 34, 41, "System 74%", taRightJustify);
    AddLabel(57, 58, 23, "GDI 81%", taRightJustify);
    AddLabel(47, 82, 33, "User 23%", taRightJustify);
    TGauge* system = AddGauge(28, 74);
    AddGauge(52, 81);
    TGauge* user = AddGauge(76, 23);

    // The info window's pieces: a raised panel in a lowered one, a stretched picture, a
    // transparent centred label; and a gauge with border and text.
    auto* frame = new TPanel(Form);
    frame->SetParent(Form);
    frame->SetBounds(165, 4, 160, 97);
    frame->SetBevelOuter(bvLowered);
    frame->SetBevelInner(bvRaised);
    TBitmap picture;
    picture.SetSize(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.Canvas()->SetPixels(x, y, (x + y) % 2 ? clNavy : clTeal);
    auto* image = new TImage(Form);
    image->SetParent(frame);
    image->SetBounds(6, 6, 60, 45);
    image->SetStretch(true);
    image->Picture()->Assign(&picture);
    auto* version = new TLabel(Form);
    version->SetParent(frame);
    version->SetTransparent(true);
    version->SetAlignment(taCenter);
    version->SetCaption("Version 2.0");
    version->SetBounds(74, 20, 80, 13);
    auto* textGauge = new TGauge(Form);
    textGauge->SetParent(frame);
    textGauge->SetBounds(6, 58, 148, 24);
    textGauge->SetForeColor(clNavy);
    textGauge->SetProgress(42);

    // And the bitmap button of the OK kind beneath.
    auto* ok = new TBitBtn(Form);
    ok->SetParent(Form);
    ok->SetBounds(211, 106, 67, 27);
    ok->SetKind(bkOK);
    ok->Font()->SetName("MS Sans Serif");
    ok->Font()->SetHeight(-12);
    ok->Font()->SetStyle(TFontStyles{fsBold});
    ok->Font()->SetColor(clBlack);

    auto* timer = new TTimer(Form);
    timer->SetInterval(1000);
    timer->SetOnTimer(TNotifyEvent::Lambda([system](TObject*) { system->SetProgress(75); }));

    ShowForm();
    win::RunFor(1000);

    RECT client{0, 0, 0, 0};
    GetClientRect(Form->Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(Form->Handle(), &origin);
    auto at = [&](int x, int y) { return PixelAt(origin.x + x, origin.y + y); };
    // The timer has moved the system gauge on: 72 x 75 / 100 = 54 columns.
    EXPECT_EQ(at(85 + 53, 29 + 9), Rgb(clGreen));
    EXPECT_EQ(at(85 + 54, 29 + 9), Rgb(clYellow));
    EXPECT_EQ(at(85 + 15, 77 + 9), Rgb(clRed)); // 23 %: 16 columns
    EXPECT_EQ(at(85 + 16, 77 + 9), Rgb(clYellow));
    EXPECT_EQ(at(165 + 6, 4 + 6), Rgb(clTeal)); // the stretched picture's top-left corner
    EXPECT_EQ(at(165 + 6 + 59, 4 + 6 + 44), Rgb(clTeal));
    EXPECT_EQ(user->ForeColor(), clRed);

    if (const char* path = std::getenv("VANTREL_CONTROLS_PNG")) {
        // The form with a margin of the desktop around it.
        raster::Surface screen = Screen->Composite();
        raster::Surface picture(360, 190);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                picture.Set(x, y, screen.At(x, y));
        EXPECT_TRUE(raster::WritePng(picture, path));
    }
}

} // namespace
