#include "platform/vcl/classes/Conversion.h"

#include "platform/vcl/classes/Exceptions.h"

bool TryStrToInt(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return false;
    std::int64_t result = 0;
    if (text[i] == '$') {
        ++i;
        std::size_t digits = text.size() - i;
        if (digits < 1 || digits > 8)
            return false;
        std::uint32_t pattern = 0;
        for (; i < text.size(); ++i) {
            char c = text[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return false;
            pattern = pattern << 4 | std::uint32_t(digit);
        }
        // The pattern is taken as a signed value first; "-$1" is -1 and "-$FFFFFFFF" is 1.
        result = static_cast<std::int32_t>(pattern);
        if (negative)
            result = static_cast<std::int32_t>(0u - pattern);
    } else {
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (c < '0' || c > '9')
                return false;
            result = result * 10 + (c - '0');
            if (result > std::int64_t(INT32_MAX) + 1)
                return false;
        }
        if (negative)
            result = -result;
        if (result > INT32_MAX)
            return false;
    }
    value = static_cast<std::int32_t>(result);
    return true;
}

std::int32_t StrToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        // The message holds the text as a zero-terminated string: up to a zero it may hold.
        throw EConvertError("'" + std::string(text.substr(0, text.find('\0'))) +
                            "' ist kein gültiger Integerwert");
    return value;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
    std::int32_t value = fallback;
    return TryStrToInt(text, value) ? value : fallback;
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

std::string IntToHex(std::int64_t value, int digits) {
    return Format("%." + std::to_string(digits < 0 ? 0 : digits) + "x", {value});
}
