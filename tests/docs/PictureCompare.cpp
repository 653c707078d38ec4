// vantrel-picture-compare COMMITTED RENDERED: exit 0 when the two PNG files hold the same pixels
// (whatever their encoding), 1 with what differs when not, 2 when one cannot be read.
#include "platform/raster/Png.h"

#include <cstdio>

// Reads both pictures into surfaces, compares their sizes, then their pixels, and stops at the
// first stage that settles the exit code. Messages about differences go to standard output, those
// about usage or unreadable files to standard error.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantrel-picture-compare COMMITTED RENDERED\n");
        return 2;
    }
    raster::Surface committed, rendered;
    for (auto [path, surface] : {std::pair{argv[1], &committed}, std::pair{argv[2], &rendered}}) {
        if (!raster::ReadPng(path, *surface)) {
            std::fprintf(stderr, "%s: no PNG that can be read\n", path);
            return 2;
        }
    }
    // Must come before the scan, which uses the committed picture's bounds to index both surfaces.
    if (committed.Width() != rendered.Width() || committed.Height() != rendered.Height()) {
        std::printf("%s is %d x %d, rendered %d x %d\n", argv[1], committed.Width(),
                    committed.Height(), rendered.Width(), rendered.Height());
        return 1;
    }
    long differing = 0;
    int firstX = 0, firstY = 0;
    // Only the low 24 bits count, so pixels differing just in the top byte are equal. The
    // increment runs only for differing pixels: with differences at (5, 2) and (3, 4), rows going
    // first, it keeps (5, 2) and counts 2.
    for (int y = 0; y < committed.Height(); ++y)
        for (int x = 0; x < committed.Width(); ++x)
            if ((committed.At(x, y) & 0xFFFFFF) != (rendered.At(x, y) & 0xFFFFFF) &&
                differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    if (differing == 0)
        return 0;
    std::printf("%s: %ld pixels differ, the first at (%d, %d): %06X committed, %06X rendered\n",
                argv[1], differing, firstX, firstY, committed.At(firstX, firstY) & 0xFFFFFF,
                rendered.At(firstX, firstY) & 0xFFFFFF);
    return 1;
}
