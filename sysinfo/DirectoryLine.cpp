#include "sysinfo/DirectoryLine.h"

#include "platform/raster/Utf8.h"

#include <vector>

std::string DirectoryLine(UINT (*read)(LPSTR buffer, UINT size)) {
    constexpr std::size_t Characters = 32;
    std::vector<char> buffer(255, '\0');
    // The call returns the size it needs when the buffer is too small; the path may still change
    // between two calls, so a few tries are enough.
    for (int attempt = 0; attempt < 3; ++attempt) {
        UINT result = read(buffer.data(), UINT(buffer.size()));
        if (result < buffer.size())
            break;
        buffer.assign(std::size_t(result) + 1, '\0');
    }
    buffer.back() = '\0';
    std::string line(raster::Utf8Prefix(buffer.data(), Characters));
    return line.empty() ? "(unbekannt)" : line;
}
