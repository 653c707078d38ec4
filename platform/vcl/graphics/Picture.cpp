/*
 * Owns at most one bitmap and passes its change events on as its own. Assigning, loading and
 * setting data all prepare a separate bitmap first and then hand it to Take, which swaps it in,
 * rewires the events and fires OnChange. Data and SetData convert between the bitmap and the form
 * file's binary layout, while SetResource loads by name and remembers that name.
 */
#include "platform/vcl/graphics/Picture.h"

#include "platform/vcl/classes/TypeInfo.h"

#include "platform/vcl/classes/BinaryResources.h"
#include "platform/vcl/classes/Exceptions.h"

#include <string_view>

namespace {

constexpr std::string_view BitmapClassName = "TBitmap";

} // namespace

TPicture::~TPicture() {
    // The bitmap is destroyed after this body, so it is unhooked here and cannot call back into a
    // picture that is going.
    if (FBitmap)
        FBitmap->OnChange = nullptr;
}

void TPicture::Assign(TPersistent* source) {
    if (auto* picture = dynamic_cast<TPicture*>(source)) {
        if (picture == this)
            return;
        if (picture->FBitmap) {
            // A deep copy, so the two pictures never share a bitmap. The resource name is not
            // taken over: Take clears it, and the copy is then written as data.
            auto copy = std::make_unique<TBitmap>();
            copy->Assign(picture->FBitmap.get());
            Take(std::move(copy));
        } else {
            Take(nullptr);
        }
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(bitmap);
        Take(std::move(copy));
        return;
    }
    // A null source passes both casts above as null and ends here, where it empties the picture.
    if (!source) {
        Take(nullptr);
        return;
    }
    TPersistent::Assign(source);
}

TBitmap* TPicture::Bitmap() {
    if (!FBitmap) {
        FBitmap = std::make_unique<TBitmap>();
        // Hooked up like a bitmap from Take, but without firing OnChange: an empty bitmap leaves
        // width and height at 0.
        FBitmap->OnChange = TNotifyEvent::Bind(this, &TPicture::BitmapChanged);
    }
    return FBitmap.get();
}

void TPicture::LoadFromBytes(const std::vector<std::uint8_t>& data) {
    auto bitmap = std::make_unique<TBitmap>();
    // If this throws, Take is not reached and the old picture stays.
    bitmap->LoadFromBytes(data);
    Take(std::move(bitmap));
}

void TPicture::LoadFromFile(const std::string& path) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(path);
    Take(std::move(bitmap));
}

std::vector<std::uint8_t> TPicture::Data() const {
    if (!FBitmap || FBitmap->Empty())
        return {};
    std::vector<std::uint8_t> file = FBitmap->SaveToBytes();
    std::vector<std::uint8_t> out;
    out.reserve(1 + BitmapClassName.size() + 4 + file.size());
    out.push_back(std::uint8_t(BitmapClassName.size()));
    out.insert(out.end(), BitmapClassName.begin(), BitmapClassName.end());
    std::uint32_t size = std::uint32_t(file.size());
    // Least significant byte first: a size of 1078 (0x436) is written as 36 04 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(size >> (8 * i)));
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

void TPicture::SetData(const std::vector<std::uint8_t>& data) {
    if (data.empty()) {
        Take(nullptr);
        return;
    }
    // A bare bitmap file. It cannot be confused with the prefixed form, where the first byte is
    // the name's length: 'B' would mean 66, but "TBitmap" has 7 characters.
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        LoadFromBytes(data);
        return;
    }
    std::size_t nameLength = data[0];
    std::size_t at = 1 + nameLength;
    // The size test comes first, so the name is compared only when it and the 4 length bytes lie
    // within the data. For "TBitmap" that takes at least 12 bytes.
    if (data.size() < at + 4 || std::string_view(reinterpret_cast<const char*>(data.data() + 1),
                                                 nameLength) != BitmapClassName)
        throw EInvalidGraphic("Unbekanntes Bildformat");
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= std::uint32_t(data[at + std::size_t(i)]) << (8 * i);
    at += 4;
    // The subtraction cannot wrap, as the test above ensured that the 4 length bytes are there.
    // Bytes after the announced size are ignored.
    if (data.size() - at < size)
        throw EInvalidGraphic("Bitmap ist ungültig");
    LoadFromBytes(std::vector<std::uint8_t>(data.begin() + std::ptrdiff_t(at),
                                            data.begin() + std::ptrdiff_t(at + size)));
}

void TPicture::SetResource(const std::string& name) {
    if (name == FResource)
        return;
    // An empty name only forgets the old name; the bitmap stays.
    if (!name.empty()) {
        const std::vector<std::uint8_t>* data = FindBinaryResource(name);
        if (!data)
            throw EInvalidGraphic("Bitmap-Ressource %s nicht gefunden", {name});
        LoadFromBytes(*data);
    }
    // Must follow the loading, because Take clears the name.
    FResource = name;
}

void TPicture::Take(std::unique_ptr<TBitmap> bitmap) {
    FResource.clear(); // set again by SetResource after loading
    // The old bitmap is unhooked before it is destroyed by the assignment below.
    if (FBitmap)
        FBitmap->OnChange = nullptr;
    FBitmap = std::move(bitmap);
    if (FBitmap)
        FBitmap->OnChange = TNotifyEvent::Bind(this, &TPicture::BitmapChanged);
    Changed();
}

void TPicture::BitmapChanged(TObject*) {
    Changed();
}

void TPicture::Changed() {
    if (OnChange.Assigned())
        OnChange(this);
}

// Published for form files, nested in their owner's properties.
namespace {
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TPicture, TPersistent>("TPicture")
        // A picture from a compiled-in file is written by its name, not as data.
        .Binary("Data", &TPicture::Data, &TPicture::SetData)
        .StoredWhen([](TPicture& p) { return p.Resource().empty(); })
        .String("Resource", &TPicture::Resource, &TPicture::SetResource);
} // namespace
