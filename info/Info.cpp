/*
 * Makes the info window's class, layout and picture known by name during static initialisation,
 * and closes the window on its button or on Escape. The button's handler goes through the global
 * InfoFenster, so whoever shows the window must store it there first, as TForm1::Info1Click does.
 */
#include "info/Info.h"

#include "platform/vcl/classes/BinaryResources.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/streaming/FormResources.h"

extern const char InfoLayout[];
extern const char InfoPicture[];

TInfoFenster* InfoFenster = nullptr;

namespace {

// The bitmap file's own size field says how long it is.
std::size_t BitmapFileSize(const char* data) {
    // Going through unsigned char keeps a byte of 0x80 or more from sign-extending over the higher
    // ones. The lowest byte comes first: 36 10 00 00 (hex) gives 0x1036, 4150 bytes.
    auto byte = [&](int i) { return std::size_t(static_cast<unsigned char>(data[i])); };
    return byte(2) | (byte(3) << 8) | (byte(4) << 16) | (byte(5) << 24);
}

const bool Registered = [] {
    TClassInfo::Register<TInfoFenster, TForm>("TInfoFenster")
        .Field("Panel1", &TInfoFenster::Panel1)
        .Field("ProgramIcon", &TInfoFenster::ProgramIcon)
        .Field("Version", &TInfoFenster::Version)
        .Field("DSLabel1", &TInfoFenster::DSLabel1)
        .Field("OKButton", &TInfoFenster::OKButton)
        .Method("OKButtonClick", &TInfoFenster::OKButtonClick)
        .Method("FormKeyDown", &TInfoFenster::FormKeyDown);
    RegisterFormResource("TInfoFenster", InfoLayout);
    RegisterBinaryResource("Vantrel.bmp", reinterpret_cast<const unsigned char*>(InfoPicture),
                           BitmapFileSize(InfoPicture));
    return true;
}();

} // namespace

TInfoFenster::TInfoFenster(TComponent* owner) : TForm(owner) {}

void TInfoFenster::OKButtonClick(TObject*) {
    InfoFenster->Close();
}

void TInfoFenster::FormKeyDown(TObject*, WORD& key, TShiftState) {
    if (key == VK_ESCAPE)
        Close();
}
