/*
 * Finds the unit from the digit count alone, without arithmetic on the value.
 */
#include "monitor/LargeCountText.h"

std::string LargeCountText(std::string_view sign, std::string_view digits,
                           std::size_t gigabyteSteps) {
    static constexpr const char* Units[] = {" GB", " TB", " PB", " EB"};
    // "12345678" with gigabyteSteps 2 gives step 2, whole 2 and "12.345 GB".
    const std::size_t step = (digits.size() - 1) / 3;
    const std::size_t whole = digits.size() - 3 * step;
    std::string text(sign);
    text.append(digits, 0, whole);
    text += '.';
    text.append(digits, whole, 3);
    text += Units[step - gigabyteSteps];
    return text;
}
