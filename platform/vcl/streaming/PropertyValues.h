#pragma once
// Conversion between property values and the form file's value syntax, shared by the form
// reader, the form writer and the property access by text.
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/streaming/FormParser.h"

#include <functional>
#include <string>

// Where names in values are looked up: components by the root (or a deferred resolver), handler
// methods on the root.
struct TValueContext {
    TComponent* Root = nullptr;
    // When set, a component reference is handed here by name instead of being resolved at once.
    std::function<void(TObject& object, const TPropInfo& property, const std::string& name)>
        DeferReference;
};

// Sets property of object to value through its setter. Returns an empty text on success, or
// what is wrong with the value when it does not fit the property (the setter is then not
// called). An exception raised by the setter passes through unchanged.
std::string AssignPropValue(TObject& object, const TPropInfo& property, const TFormValue& value,
                            const TValueContext& context);

// Finds the component named by a reference: a component of the root, or the root itself.
TComponent* ResolveComponentName(TComponent* root, std::string_view name);

// The value in the form file's syntax (strings quoted, #nnn for other characters). For an event
// whose handler is no method of the root, or a list or nested object, returns false.
bool PropValueToFormText(TObject& object, const TPropInfo& property, TComponent* root,
                         std::string& text);

// A string literal of the form file: printable ASCII in quotes ('' for a quote), every other
// character as #nnn of its code point.
std::string QuoteFormString(std::string_view text);
// The name of the root's handler method that an event holds, or empty.
std::string EventMethodName(TObject& object, const TPropInfo& property, TComponent* root);
