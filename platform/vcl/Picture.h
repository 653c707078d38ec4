#pragma once
// Holds a graphic: for the program, a bitmap read from a form file or a file.
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Events.h"

#include <cstdint>
#include <memory>
#include <vector>

class TPicture : public TPersistent {
public:
    TPicture() = default;

    void Assign(TPersistent* source) override;

    // The picture's graphic, nullptr while it holds none.
    TGraphic* Graphic() const { return FBitmap.get(); }
    // The picture as a bitmap, made empty on first use.
    TBitmap* Bitmap();
    int Width() const { return FBitmap ? FBitmap->Width() : 0; }
    int Height() const { return FBitmap ? FBitmap->Height() : 0; }

    // A Windows bitmap file's bytes; raises EInvalidGraphic and keeps the old picture on bad data.
    void LoadFromBytes(const std::vector<std::uint8_t>& data);
    void LoadFromFile(const std::string& path);

    TNotifyEvent OnChange;

private:
    void Changed();

    std::unique_ptr<TBitmap> FBitmap;
};
