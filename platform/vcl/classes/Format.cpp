/*
 * Expands a format string in one pass from left to right, copying plain characters and replacing
 * each specification with the next argument. A specification is read in a fixed order: minus sign,
 * width, precision, conversion letter. The precision shapes the converted text first and the width
 * pads it afterwards, counted in characters and not bytes. Malformed input ends in FormatFailed,
 * which throws, so no partial result is returned; arguments left over at the end are ignored.
 */
#include "platform/vcl/classes/Format.h"

#include "platform/vcl/classes/Exceptions.h"

#include <cstdio>

namespace {

[[noreturn]] void FormatFailed(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) +
                        "' invalid or incompatible with argument");
}

// Counts UTF-8 characters, so that widths and precisions never split one.
std::size_t CharCount(std::string_view text) {
    std::size_t count = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: "é" is the two bytes C3 A9 and
    // counts as 1.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// Cuts only at a byte that starts a character: for "aéb" and 2 the loop stops at 'b' and returns
// the three bytes of "aé". A shorter text comes back whole. The result is a view into text, so it
// must not outlive it.
std::string_view FirstChars(std::string_view text, std::size_t chars) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == chars)
                return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

std::string Hex(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    return buffer;
}

// Negative values keep the platform's 32-bit pattern for "%x" and "%u".
std::uint64_t Unsigned(std::int64_t value) {
    // -1 prints as FFFFFFFF under "%x"; a value below INT32_MIN does not fit 32 bits and keeps its
    // 64-bit pattern.
    if (value < 0 && value >= INT32_MIN)
        return static_cast<std::uint32_t>(value);
    return static_cast<std::uint64_t>(value);
}

} // namespace

std::string Format(std::string_view format, std::initializer_list<TVarRec> args) {
    return Format(format, std::vector<TVarRec>(args));
}

std::string Format(std::string_view format, const std::vector<TVarRec>& args) {
    std::string result;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            result += c;
            continue;
        }
        if (++i >= format.size())
            FormatFailed(format);
        if (format[i] == '%') {
            result += '%';
            continue;
        }
        bool leftJustify = false;
        if (format[i] == '-') {
            leftJustify = true;
            ++i;
        }
        std::size_t width = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            width = width * 10 + std::size_t(format[i++] - '0');
        bool hasPrecision = false;
        std::size_t precision = 0;
        if (i < format.size() && format[i] == '.') {
            hasPrecision = true;
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                precision = precision * 10 + std::size_t(format[i++] - '0');
        }
        // Tested after "%%" has been handled, so a literal percent sign uses up no argument.
        if (i >= format.size() || next == args.end())
            FormatFailed(format);
        const TVarRec& arg = *next++;
        std::string text;
        switch (format[i] | 0x20) { // conversion letters are case-insensitive
        case 's':
            if (arg.Kind() != TVarRec::TKind::Text)
                FormatFailed(format);
            text = hasPrecision ? std::string(FirstChars(arg.Text(), precision)) : arg.Text();
            break;
        case 'd':
        case 'u':
        case 'x': {
            if (arg.Kind() != TVarRec::TKind::Integer)
                FormatFailed(format);
            std::int64_t value = arg.Integer();
            bool negative = false;
            std::string digits;
            if ((format[i] | 0x20) == 'd') {
                negative = value < 0;
                // Negating in unsigned arithmetic gives the right magnitude even for the lowest
                // 64-bit value, which has no positive counterpart.
                std::uint64_t magnitude =
                    negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
                digits = std::to_string(magnitude);
            } else if ((format[i] | 0x20) == 'u') {
                digits = std::to_string(Unsigned(value));
            } else {
                digits = Hex(Unsigned(value));
            }
            // Zeros go in before the sign: -7 with "%.3d" becomes "007", then "-007".
            if (hasPrecision && digits.size() < precision)
                digits.insert(0, precision - digits.size(), '0');
            text = (negative ? "-" : "") + digits;
            break;
        }
        case 'p': {
            if (arg.Kind() == TVarRec::TKind::Text)
                FormatFailed(format);
            text = Hex(static_cast<std::uint64_t>(arg.Integer()));
            // Pads to at least eight digits, so hex 1234 prints as 00001234; a longer address
            // stays whole.
            if (text.size() < 8)
                text.insert(0, 8 - text.size(), '0');
            break;
        }
        default:
            FormatFailed(format);
        }
        // The width only widens: "ab" with "%-5s" gets three spaces after it, while a longer text
        // is left uncut.
        std::size_t chars = CharCount(text);
        if (chars < width) {
            if (leftJustify)
                text.append(width - chars, ' ');
            else
                text.insert(0, width - chars, ' ');
        }
        result += text;
    }
    return result;
}
