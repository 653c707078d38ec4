#pragma once
// Holds a graphic: for the program, a bitmap read from a form file or a file.
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/graphics/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPicture : public TPersistent {
public:
    TPicture() = default;
    ~TPicture() override;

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

    // The picture as a form file holds it (the published Data): the graphic's class name as a
    // length-prefixed text, the length of the file that follows as 4 bytes, then a Windows
    // bitmap file. Empty for no picture. SetData takes that, or a bare bitmap file, or nothing
    // (no picture); anything else raises EInvalidGraphic and keeps the old picture.
    std::vector<std::uint8_t> Data() const;
    void SetData(const std::vector<std::uint8_t>& data);
    // The name of the bitmap file compiled into the program (BinaryResources.h) that the picture
    // was loaded from, empty when it was not. Setting a name loads that file; a name that is not
    // registered raises EInvalidGraphic and keeps the old picture.
    const std::string& Resource() const { return FResource; }
    void SetResource(const std::string& name);

    // Fired when the picture is replaced or its bitmap changes size.
    TNotifyEvent OnChange;

private:
    void Changed();
    void Take(std::unique_ptr<TBitmap> bitmap);
    void BitmapChanged(TObject* sender);

    std::unique_ptr<TBitmap> FBitmap;
    std::string FResource;
};
