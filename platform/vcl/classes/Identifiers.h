#pragma once
// Names of classes, components, properties and identifiers compare as the language compares
// them: without regard to the case of ASCII letters.
#include <string_view>

// Inline, and not strncasecmp: the form reader compares some two thousand names while the first
// window is made, and most differ in their length or their first letter.
[[gnu::always_inline]] inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        const unsigned char lower = x | 0x20;
        if (lower != (y | 0x20) || lower < 'a' || lower > 'z')
            return false;
    }
    return true;
}
