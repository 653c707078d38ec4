#pragma once
// The class of the processor the program runs on, for the processor line of the system report.
#include "platform/win/Windows.h"

#include <string>

// The processor class code from a probe of the flag register: 0 for an 8086, 2 for an 80386, 3 for
// an 80486 without the identification instruction, otherwise the family the identification
// instruction reports, minus one (a byte: family 0 would give 255).
BYTE ProcessorClass();

// The processor's name for the report, at most 40 characters: "80286" when the Windows flags say
// so (and then no probe instruction runs), else the name of ProcessorClass's code: "8086", "80386",
// "80486", "Pentium", or "P" and the code in decimal.
std::string ProcessorName(DWORD winFlags);
