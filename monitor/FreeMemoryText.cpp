#include "monitor/FreeMemoryText.h"

#include "monitor/LargeCountText.h"

std::string FreeMemoryText(std::int64_t freeBytes) {
    std::int64_t kilobytes = freeBytes / 1024;
    // The quotient is far from the 64-bit limits, so its magnitude is always representable.
    std::string digits = std::to_string(kilobytes < 0 ? -kilobytes : kilobytes);
    std::string text = kilobytes < 0 ? "-" : "";
    // Eight digits and more reach the gigabytes.
    if (digits.size() >= 8)
        return LargeCountText(text, digits, 2);
    // 1000 kB count as one megabyte here, so the point of the five-digit case turns kilobytes
    // into megabytes; in the four-digit case it separates the thousands.
    std::size_t point = digits.size() == 5 ? 2 : digits.size() == 4 ? 1 : 0;
    text.append(digits, 0, point);
    if (point)
        text += '.';
    text.append(digits, point, std::string::npos);
    text += digits.size() == 5 ? " MB" : " kB";
    return text;
}
