/*
 * Turns a display name into message text in one pass over its bytes; the limit counts bytes read,
 * so the result can reach 64 * 4 + 3 = 259 characters.
 */
#include "platform/display/x11/X11DisplayName.h"

#include <cstdio>

namespace display {

std::string DisplayNameForMessage(std::string_view name) {
    constexpr std::size_t Shown = 64;
    std::string out;
    // Unsigned, so that byte 0xE9 stays 233 and is not sign-extended to FFFFFFE9 when formatted.
    for (unsigned char c : name.substr(0, Shown)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                // Four characters and the terminator.
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
                out += escaped;
            }
        }
    }
    if (name.size() > Shown)
        out += "...";
    return out;
}

} // namespace display
