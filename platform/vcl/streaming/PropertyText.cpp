/*
 * Reads and sets single properties as text, addressed by a dotted path from a starting object.
 * Both functions first let FindTarget turn the path into an object and a property, then choose by
 * the property's kind. Strings and string lists are exchanged as plain text, while most other
 * kinds use the syntax of form files.
 */
#include "platform/vcl/streaming/PropertyText.h"

#include "platform/vcl/classes/StringList.h"
#include "platform/vcl/streaming/PropertyValues.h"

#include <strings.h>

namespace {

struct TTarget {
    TObject* Object = nullptr;
    const TPropInfo* Property = nullptr;
};

// Each part is tried as a property first and then as a component's name, so a property hides a
// component of the same name. Panel1.Font.Height on a form goes through the component Panel1 and
// its Font to Height. A path that ends at a component, or passes through a property holding no
// object, raises EPropertyError.
TTarget FindTarget(TObject* object, std::string_view path) {
    TObject* current = object;
    std::size_t start = 0;
    while (current) {
        std::size_t dot = path.find('.', start);
        std::string_view part =
            path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        bool last = dot == std::string_view::npos;
        const TClassInfo* info = current->ClassType();
        const TPropInfo* p = info ? info->FindProperty(part) : nullptr;
        if (p) {
            if (last)
                return {current, p};
            std::string_view rest = path.substr(dot + 1);
            // The length check makes the match exact, since strncasecmp alone would also accept a
            // longer name that starts with Strings.
            if (p->Kind == TPropKind::StringList && rest.size() == 7 &&
                strncasecmp(rest.data(), "Strings", 7) == 0)
                return {current, p};
            if (p->Kind != TPropKind::Object)
                break;
            current = p->GetObject(*current);
        } else if (auto* component = dynamic_cast<TComponent*>(current);
                   component && !last && component->FindComponent(part)) {
            current = component->FindComponent(part);
        } else {
            break;
        }
        start = dot + 1;
    }
    throw EPropertyError("Property %s does not exist", {std::string(path)});
}

} // namespace

std::string GetPropText(TObject* object, std::string_view path) {
    TTarget target = FindTarget(object, path);
    TObject& o = *target.Object;
    const TPropInfo& p = *target.Property;
    switch (p.Kind) {
    case TPropKind::String:
        return p.GetString(o);
    case TPropKind::StringList: {
        auto* list = dynamic_cast<TStringList*>(p.GetObject(o));
        return list ? list->Text() : std::string();
    }
    case TPropKind::Component: {
        TComponent* c = p.GetComponent(o);
        return c ? c->Name() : std::string();
    }
    case TPropKind::Event: {
        // The method name is looked up against the object the caller started from, not the one the
        // path led to.
        TComponent* root = dynamic_cast<TComponent*>(object);
        return EventMethodName(o, p, root);
    }
    case TPropKind::Object:
        throw EPropertyError("Property %s is an object", {std::string(path)});
    default: {
        std::string text;
        PropValueToFormText(o, p, nullptr, text);
        return text;
    }
    }
}

void SetPropText(TObject* object, std::string_view path, std::string_view text, TComponent* root) {
    TTarget target = FindTarget(object, path);
    TObject& o = *target.Object;
    const TPropInfo& p = *target.Property;
    // Strings and lists skip the parser, so their text needs no quotes and quotes in it are kept
    // as characters.
    if (p.Kind == TPropKind::String) {
        p.SetString(o, std::string(text));
        return;
    }
    if (p.Kind == TPropKind::StringList) {
        auto* list = dynamic_cast<TStringList*>(p.GetObject(o));
        if (list)
            list->SetText(text);
        return;
    }
    TFormValue value;
    try {
        value = ParseFormValue(text);
    } catch (const Exception&) {
        // Replaces the parser's message, which would speak of a line in a file, with one naming
        // the value and the path.
        throw EConvertError("Invalid property value '%s' for %s",
                            {std::string(text), std::string(path)});
    }
    TValueContext context;
    // Without an explicit root, the starting object serves as one if it is a component; otherwise
    // the root is null.
    context.Root = root ? root : dynamic_cast<TComponent*>(object);
    std::string error = AssignPropValue(o, p, value, context);
    if (!error.empty())
        throw EConvertError(error);
}
