#pragma once
// The gigabytes-and-beyond form the memory captions share for counts wider than 32 bits.
#include <cstddef>
#include <string>
#include <string_view>

// The decimal digits of a count's magnitude, whose unit lies gigabyteSteps steps of 1000 below
// the gigabyte (2 for kilobytes, 3 for bytes), written with one to three digits before the point
// and three after it, cut off, behind sign: "12.345 GB", "-1.234 TB" ... "9.007 EB". The digits
// must reach at least the gigabyte.
std::string LargeCountText(std::string_view sign, std::string_view digits,
                           std::size_t gigabyteSteps);
