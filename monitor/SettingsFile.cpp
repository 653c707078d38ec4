/*
 * Keeps the window colour as one decimal line: writing ends it with CR LF, and reading cuts at
 * that CR before converting, so a written colour reads back the same.
 */
#include "monitor/SettingsFile.h"

#include "platform/vcl/classes/Conversion.h"

std::string SettingsFirstLine(std::string_view bytes) {
    std::string_view line = bytes.substr(0, std::min(bytes.size(), SettingsLineLimit));
    std::size_t end = line.find_first_of(std::string_view("\r\x1a", 2));
    return std::string(line.substr(0, end));
}

std::optional<TColor> ReadSavedColour(host::FileServices& files) {
    std::optional<std::string> start = files.ReadStart(SettingsFileName, SettingsLineLimit);
    if (!start)
        return std::nullopt;
    // An empty file is not a missing one: its empty line reaches StrToInt and raises.
    return StrToInt(SettingsFirstLine(*start));
}

std::string SettingsFileBytes(TColor colour) {
    return IntToStr(colour) + "\r\n";
}

void WriteSavedColour(host::FileServices& files, TColor colour) {
    files.Replace(SettingsFileName, SettingsFileBytes(colour));
}
