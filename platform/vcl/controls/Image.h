#pragma once
// Shows a picture: at its own size in the top-left corner, centred, or stretched to the
// image's size (without keeping the picture's aspect ratio).
#include "platform/vcl/controls/GraphicControl.h"
#include "platform/vcl/graphics/Picture.h"

#include <memory>

class TImage : public TGraphicControl {
public:
    // 105 x 105, empty.
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TPicture* Picture() const { return FPicture.get(); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);

protected:
    void Paint() override;

private:
    void PictureChanged(TObject* sender);

    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
};
