#include "platform/vcl/Picture.h"

void TPicture::Assign(TPersistent* source) {
    if (auto* picture = dynamic_cast<TPicture*>(source)) {
        if (picture == this)
            return;
        if (picture->FBitmap)
            Bitmap()->Assign(picture->FBitmap.get());
        else
            FBitmap.reset();
        Changed();
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        Bitmap()->Assign(bitmap);
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

TBitmap* TPicture::Bitmap() {
    if (!FBitmap)
        FBitmap = std::make_unique<TBitmap>();
    return FBitmap.get();
}

void TPicture::LoadFromBytes(const std::vector<std::uint8_t>& data) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromBytes(data);
    FBitmap = std::move(bitmap);
    Changed();
}

void TPicture::LoadFromFile(const std::string& path) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(path);
    FBitmap = std::move(bitmap);
    Changed();
}

void TPicture::Changed() {
    if (OnChange.Assigned())
        OnChange(this);
}
