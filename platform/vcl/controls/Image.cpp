#include "platform/vcl/controls/Image.h"

#include "platform/vcl/classes/TypeInfo.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
    FPicture->OnChange = TNotifyEvent::Bind(this, &TImage::PictureChanged);
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::SetStretch(bool stretch) {
    if (stretch == FStretch)
        return;
    FStretch = stretch;
    Invalidate();
}

void TImage::SetCenter(bool center) {
    if (center == FCenter)
        return;
    FCenter = center;
    Invalidate();
}

void TImage::PictureChanged(TObject*) {
    Invalidate();
}

void TImage::Paint() {
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty())
        return;
    TCanvas* canvas = Canvas();
    if (FStretch)
        canvas->StretchDraw(ClientRect(), graphic);
    else if (FCenter)
        canvas->Draw((Width() - graphic->Width()) / 2, (Height() - graphic->Height()) / 2, graphic);
    else
        canvas->Draw(0, 0, graphic);
}

namespace {

[[maybe_unused]] const bool ImageRegistered =
    TClassInfo::Register<TImage, TGraphicControl>("TImage")
        .Publish("Align")
        .Boolean("Center", &TImage::Center, &TImage::SetCenter)
        .Default(false)
        .Publish("Enabled")
        .Publish("ParentShowHint")
        .Object("Picture", &TImage::Picture)
        .Publish("PopupMenu")
        .Publish("ShowHint")
        .Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch)
        .Default(false)
        .Publish("Visible")
        .Publish("OnClick")
        .Publish("OnDblClick")
        .Publish("OnMouseDown")
        .Publish("OnMouseMove")
        .Publish("OnMouseUp");

} // namespace
