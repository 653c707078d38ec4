#include "monitor/FreeMemoryText.h"

std::string FreeMemoryText(std::int64_t freeBytes) {
    std::int64_t kilobytes = freeBytes / 1024;
    // The quotient is far from the 64-bit limits, so its magnitude is always representable.
    std::string digits = std::to_string(kilobytes < 0 ? -kilobytes : kilobytes);
    std::string text = kilobytes < 0 ? "-" : "";
    if (digits.size() >= 8) {
        // Three digits to the step from the megabytes on, three decimals kept, the rest cut off.
        static constexpr const char* Units[] = {" GB", " TB", " PB", " EB"};
        const std::size_t step = (digits.size() - 1) / 3;
        const std::size_t whole = digits.size() - 3 * step;
        text.append(digits, 0, whole);
        text += '.';
        text.append(digits, whole, 3);
        text += Units[step - 2];
        return text;
    }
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
