// vantrel-make-faces OUTPUT FONT...: renders fonts from the installed faces into the table that a
// program embeds (platform/raster/PrerenderedFaces.h). A FONT is NAME:HEIGHT:WEIGHT, as a form
// gives it ("MS Sans Serif:-11:700"). Fonts that land on no readable face file are left out, so
// that a machine without the faces builds an empty table and its programs use FreeType.
#include "platform/raster/PrerenderedFaces.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

bool ParseNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

bool ParseFont(std::string_view text, raster::FontRequest& request) {
    const std::size_t second = text.rfind(':');
    if (second == std::string_view::npos || second == 0)
        return false;
    const std::size_t first = text.rfind(':', second - 1);
    if (first == std::string_view::npos)
        return false;
    request.Face = std::string(text.substr(0, first));
    return ParseNumber(text.substr(first + 1, second - first - 1), request.Height) &&
           ParseNumber(text.substr(second + 1), request.Weight);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vantrel-make-faces OUTPUT [NAME:HEIGHT:WEIGHT ...]\n");
        return 2;
    }
    std::vector<raster::FontRequest> requests;
    for (int i = 2; i < argc; ++i) {
        raster::FontRequest request;
        if (!ParseFont(argv[i], request)) {
            std::fprintf(stderr, "vantrel-make-faces: not NAME:HEIGHT:WEIGHT: %s\n", argv[i]);
            return 2;
        }
        requests.push_back(request);
    }
    const std::string table = raster::RenderFacesAhead(requests);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(table.data(), std::streamsize(table.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "vantrel-make-faces: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
