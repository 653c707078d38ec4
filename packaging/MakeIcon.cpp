// vantrel-make-icon PICTURE.bmp SIZE OUT.png: the program's icon as a PNG file for the desktop's
// icon theme; vantrel-make-icon PICTURE.bmp SIZE,SIZE,... OUT.argb: at each of those sizes, as raw
// pixels for the program to embed as its window icon (ProgramIcon.h reads them). Both come from
// the same code, so the installed icons and the one in the task bar are the same pixels.
#include "app/ProgramIcon.h"
#include "platform/raster/Png.h"
#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/graphics/Bitmap.h"
#include "platform/win/user/UserIcon.h"
#include "testing/HeadlessSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

int MakeIcon(const std::string& picturePath, const std::vector<int>& sizes,
             const std::string& outPath) {
    // A bitmap lives in the GDI, so a window system must run: an unseen one serves.
    win::HeadlessSystem system;
    int code = 0;
    try {
        TBitmap picture;
        picture.LoadFromFile(picturePath);
        std::vector<raster::Surface> icons;
        for (int size : sizes)
            icons.push_back(win::IconFromBitmap(picture.Handle(), size));
        if (icons.front().IsEmpty()) {
            std::fprintf(stderr, "vantrel-make-icon: %s holds no picture\n", picturePath.c_str());
            code = 1;
        } else if (!(outPath.ends_with(".argb") ? WriteIconPixels(icons, outPath)
                                                : raster::WritePng(icons.front(), outPath))) {
            std::fprintf(stderr, "vantrel-make-icon: cannot write %s\n", outPath.c_str());
            code = 1;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "vantrel-make-icon: %s: %s\n", picturePath.c_str(),
                     e.Message().c_str());
        code = 1;
    }
    return code;
}

// "16,32,48": the sizes, each from 1 to 1024; empty when the list is not such.
std::vector<int> SizesOf(const std::string& list) {
    std::vector<int> sizes;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = std::min(list.find(',', start), list.size());
        int size = std::atoi(list.substr(start, end - start).c_str());
        if (size < 1 || size > 1024)
            return {};
        sizes.push_back(size);
        start = end + 1;
    }
    return sizes;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = argc == 4 ? SizesOf(argv[2]) : std::vector<int>{};
    std::string out = argc == 4 ? argv[3] : "";
    if (sizes.empty() || (sizes.size() > 1 && !out.ends_with(".argb"))) {
        std::fprintf(stderr, "usage: vantrel-make-icon PICTURE.bmp SIZE OUT.png\n"
                             "       vantrel-make-icon PICTURE.bmp SIZE[,SIZE...] OUT.argb\n");
        return 2;
    }
    return MakeIcon(argv[1], sizes, out);
}
