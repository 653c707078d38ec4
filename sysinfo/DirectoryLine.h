#pragma once
// A directory's line of the system report.
#include "platform/win/Windows.h"

#include <string>

// The directory that `read` (GetWindowsDirectory or GetSystemDirectory) gives, cut to its first 32
// characters. A path too long for the report's 255-character buffer is read again into one of its
// size, and a directory the system does not name shows as "(unbekannt)": the report has no empty
// line, which the panel could not draw.
std::string DirectoryLine(UINT (*read)(LPSTR buffer, UINT size));
