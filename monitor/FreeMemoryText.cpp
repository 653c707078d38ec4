#include "monitor/FreeMemoryText.h"

std::string FreeMemoryText(std::int64_t freeBytes) {
    std::int64_t kilobytes = freeBytes / 1024;
    // The quotient is far from the 64-bit limits, so its magnitude is always representable.
    std::string sign = kilobytes < 0 ? "-" : "";
    std::string digits = std::to_string(kilobytes < 0 ? -kilobytes : kilobytes);
    // 1000 kB count as one megabyte here, so the point of the five-digit case turns kilobytes
    // into megabytes; in the four-digit case it separates the thousands.
    if (digits.size() == 5)
        return sign + digits.insert(2, ".") + " MB";
    if (digits.size() == 4)
        return sign + digits.insert(1, ".") + " kB";
    return sign + digits + " kB";
}
