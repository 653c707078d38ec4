#pragma once
// Reading form files: creates the components by registered class name, sets their published
// properties through their setters in file order, binds events to the root's handler methods by
// name and resolves references to components once the whole file is read. Components are
// csLoading meanwhile; Loaded() is called on each afterwards, in creation order.
//
// Every failure raises EReadError: its message names what failed ("Line 4: Class TFoo not
// found", "Error reading Panel1.BevelWidth: Invalid property value 'x'"); an exception raised by
// a setter keeps its own message, with the property in PropertyPath(). A component whose own
// reading failed is freed; those read before it stay with their owner.
#include "platform/vcl/classes/Component.h"

#include <string_view>

// Reads a form file into an existing root (a form reading its own layout). The file's top
// object must be of root's class or one of its bases; it names the root and holds its
// properties; nested objects become components owned by root.
void ReadComponentRes(TComponent* root, std::string_view text);
// Creates the file's top object by its class name with the given owner and reads it.
TComponent* ReadComponent(std::string_view text, TComponent* owner);
