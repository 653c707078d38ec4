#pragma once
// The memory-change caption of the main window.
#include <cstdint>
#include <string>

// The bytes gained or lost: a count that 32 bits hold is written in decimal, a leading "-" when
// negative, no sign when positive, no unit ("0", "-1", "2147483647", "-2147483648"). A larger
// one, which only wider counts reach, reads as gigabytes and beyond, 1000 to the step, with one
// to three digits before the point and three after it, cut off, and keeps its sign:
// "2.147 GB", "-2.716 GB", "-123.456 TB" ... "-9.223 EB".
std::string MemoryChangeText(std::int64_t changeBytes);
