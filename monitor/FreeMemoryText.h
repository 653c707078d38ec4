#pragma once
// The free-memory caption of the main window.
#include <cstdint>
#include <string>

// The free bytes as a kilobyte count Q (bytes / 1024, truncating toward zero) written in decimal:
// five digits read as megabytes with three decimals ("12.345 MB"), four digits get a thousands
// point ("2.048 kB"), any other count stays as it is ("512 kB", "123456 kB").
// A negative count cannot come from the machine; if one is passed, its digits follow the same
// rules behind the sign ("-1 kB", "-1.000 kB", "-12.345 MB").
std::string FreeMemoryText(std::int64_t freeBytes);
