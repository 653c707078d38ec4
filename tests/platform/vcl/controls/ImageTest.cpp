/*
 * Checks where an image control puts its picture and when it repaints, by reading single pixels
 * off the shown form. A tiny bitmap with a distinct colour in each corner makes position and scale
 * readable from a few probes. One test runs a single image through its stretch and centre
 * settings, the other assigns a picture to an image that is already on screen. Pending messages
 * are pumped after a change and before the probes, since the change reaches the screen with the
 * next paint.
 */
#include "tests/support/ControlsFixture.h"

#include "platform/vcl/controls/Image.h"
#include "platform/vcl/graphics/Bitmap.h"

#include <vector>

namespace {

// A 4 x 3 picture with a colour of its own in each corner and grey elsewhere.
void PaintCorners(TBitmap& bitmap) {
    bitmap.SetSize(4, 3);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(clGray);
    c->FillRect(Rect(0, 0, 4, 3));
    c->SetPixels(0, 0, clRed);
    c->SetPixels(3, 0, clLime);
    c->SetPixels(0, 2, clBlue);
    c->SetPixels(3, 2, clYellow);
}

class ImageTest : public ControlsFixture {};

TEST_F(ImageTest, DrawsThePictureStretchedCentredOrAtItsCorner) {
    struct Probe {
        int X, Y;
        TColor Color;
    };
    struct Case {
        const char* What;
        bool Stretch, Center;
        std::vector<Probe> Probes; // on a 40 x 60 image
    };
    const TColor back = clBtnFace;
    // Stretched, a picture pixel covers 40 / 4 = 10 by 60 / 3 = 20 image pixels, so red ends at
    // (9, 19) and grey begins at (10, 20). Centred, the left edge is (40 - 4) / 2 = 18 and the top
    // (60 - 3) / 2 = 28, the half pixel dropped.
    const std::vector<Case> cases = {
        {"stretched",
         true,
         false,
         {{0, 0, clRed},
          {9, 19, clRed},
          {39, 0, clLime},
          {30, 19, clLime},
          {0, 59, clBlue},
          {39, 59, clYellow},
          {30, 40, clYellow},
          {15, 30, clGray},
          {10, 20, clGray}}},
        {"at its own size",
         false,
         false,
         {{0, 0, clRed},
          {3, 0, clLime},
          {0, 2, clBlue},
          {3, 2, clYellow},
          {4, 0, back},
          {0, 3, back},
          {39, 59, back}}},
        {"centred",
         false,
         true,
         {{18, 28, clRed},
          {21, 28, clLime},
          {18, 30, clBlue},
          {21, 30, clYellow},
          {17, 28, back},
          {0, 0, back}}},
    };
    TBitmap picture;
    PaintCorners(picture);
    auto* image = new TImage(Form);
    image->SetParent(Form);
    image->SetBounds(10, 10, 40, 60); // not the picture's aspect ratio
    image->Picture()->Assign(&picture);
    ShowForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        image->SetStretch(c.Stretch);
        image->SetCenter(c.Center);
        win::PumpPending();
        for (const Probe& p : c.Probes)
            EXPECT_EQ(PixelAt(10 + p.X, 10 + p.Y), Rgb(p.Color)) << "at " << p.X << ", " << p.Y;
    }
}

TEST_F(ImageTest, ANewPictureIsShownAtTheNextPaint) {
    auto* image = new TImage(Form);
    image->SetParent(Form);
    image->SetBounds(10, 10, 40, 30);
    image->SetStretch(true);
    ShowForm();
    EXPECT_EQ(PixelAt(10, 10), Rgb(clBtnFace)); // empty: nothing drawn
    TBitmap picture;
    PaintCorners(picture);
    image->Picture()->Assign(&picture);
    win::PumpPending();
    EXPECT_EQ(PixelAt(10, 10), Rgb(clRed));
    // The image covers 10 to 49 across and 10 to 39 down, so this is its last pixel.
    EXPECT_EQ(PixelAt(49, 39), Rgb(clYellow));
}

} // namespace
