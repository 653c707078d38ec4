#pragma once
// The program's one setting: the window colour, the first line of "vantrel.ini" in the current
// directory, in decimal.
#include "platform/host/FileServices.h"
#include "platform/vcl/graphics/Colors.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* SettingsFileName = "vantrel.ini";
// A longer first line is judged on its first 255 characters.
inline constexpr std::size_t SettingsLineLimit = 255;

// The first line as it is read: the bytes up to the first carriage return (13) or Ctrl-Z (26), or
// to the end, at most 255 of them. A line feed is an ordinary character here.
std::string SettingsFirstLine(std::string_view bytes);

// The saved colour: nothing when the file cannot be opened; otherwise its first line converted to
// an integer, which raises EConvertError ("'<line>' ist kein gültiger Integerwert") when it is
// none. Reading never changes the file.
std::optional<TColor> ReadSavedColour(host::FileServices& files);

// The file's exact content for a colour: its decimal digits, then CR LF.
std::string SettingsFileBytes(TColor colour);
// Saves the colour. Failures are not reported: the file then keeps its old content.
void WriteSavedColour(host::FileServices& files, TColor colour);
