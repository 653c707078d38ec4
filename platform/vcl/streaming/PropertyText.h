#pragma once
// Published properties read and written as text by a dotted path, for scripts and tools:
//   GetPropText(Form1, "Panel4.Caption")   -> "1.023 kB"
//   SetPropText(Form1, "Panel6.Color", "clRed")
// A path runs through owned components by name and nested objects (Font.Height); the last
// part is a published property. Strings are plain text without quotes, string lists their
// Text, references and events a name (empty when none); other values as in a form file.
#include "platform/vcl/classes/TypeInfo.h"

#include <string>
#include <string_view>

std::string GetPropText(TObject* object, std::string_view path);
// Component names and handler methods in the text are looked up on root (by default the
// object itself when it is a component). A path that names no published property raises
// EPropertyError; a value that does not fit raises EConvertError; a setter's exception
// passes through.
void SetPropText(TObject* object, std::string_view path, std::string_view text,
                 TComponent* root = nullptr);
