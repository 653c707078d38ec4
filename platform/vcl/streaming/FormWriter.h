#pragma once
// Writing form files: a component's published properties in order, leaving out those that
// equal their stored default or whose stored rule says no; nested objects as Font.Height;
// the children (for a root: its owned components) as nested objects. The text reads back with
// ReadComponentRes into the same settings.
#include "platform/vcl/classes/Component.h"

#include <string>

std::string WriteComponentRes(TComponent* root);
