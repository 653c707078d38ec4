#include "monitor/MemoryChangeText.h"

#include <cstdint>
#include <limits>

std::string MemoryChangeText(std::int64_t changeBytes) {
    if (changeBytes >= std::numeric_limits<std::int32_t>::min() &&
        changeBytes <= std::numeric_limits<std::int32_t>::max())
        return std::to_string(changeBytes);
    // The magnitude as unsigned, which also holds that of the most negative count.
    const std::uint64_t magnitude =
        changeBytes < 0 ? 0 - std::uint64_t(changeBytes) : std::uint64_t(changeBytes);
    const std::string digits = std::to_string(magnitude);
    // Ten digits and more: three digits to the step from the kilobytes on, three decimals kept.
    static constexpr const char* Units[] = {" GB", " TB", " PB", " EB"};
    const std::size_t step = (digits.size() - 1) / 3;
    const std::size_t whole = digits.size() - 3 * step;
    std::string text = changeBytes < 0 ? "-" : "";
    text.append(digits, 0, whole);
    text += '.';
    text.append(digits, whole, 3);
    text += Units[step - 3];
    return text;
}
