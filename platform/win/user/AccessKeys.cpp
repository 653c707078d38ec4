#include "platform/win/user/AccessKeys.h"

#include "platform/raster/Font.h"

namespace win {

char32_t LowerKey(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + ('a' - 'A');
    // Latin-1 capitals À..Þ map to à..þ, except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    return c;
}

char32_t AccessKeyOf(const std::string& text) {
    std::u32string s = raster::DecodeUtf8(text.substr(0, text.find('\t')));
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != U'&')
            continue;
        if (s[i + 1] == U'&') {
            ++i; // a literal ampersand
            continue;
        }
        return LowerKey(s[i + 1]);
    }
    return 0;
}

} // namespace win
