/*
 * Converts between live property values and form file values, in both directions, with one case
 * per property kind. On assignment the parsed value is checked and converted first and the object
 * is changed last, so a value that does not fit leaves the property alone. On reading, the
 * getter's result becomes text, or false where the kind or value has no text form. Both directions
 * rely on the same convention: a name's position in ValueNames is its ordinal, and for sets its
 * bit number.
 */
#include "platform/vcl/streaming/PropertyValues.h"

#include "platform/vcl/classes/Identifiers.h"
#include "platform/vcl/classes/StringList.h"
#include "platform/vcl/graphics/Colors.h"

namespace {

// Builds the part of an error message that shows the rejected value. Single values appear as they
// would be written; sets, lists and binary data are named by kind only, which keeps the message
// short whatever their size.
std::string Describe(const TFormValue& value) {
    switch (value.Kind) {
    case TFormValue::TKind::Integer:
        return std::to_string(value.Integer);
    case TFormValue::TKind::Identifier:
        return value.Text;
    case TFormValue::TKind::String:
        return QuoteFormString(value.Text);
    case TFormValue::TKind::Set:
        return "a set";
    case TFormValue::TKind::List:
        return "a list";
    case TFormValue::TKind::Binary:
        return "binary data";
    }
    return "?";
}

// The result is never empty, which matters because AssignPropValue signals success with an empty
// text.
std::string Invalid(const TFormValue& value) {
    return "Invalid property value " + Describe(value);
}

// Returns the first match, or -1. Callers use the position directly as ordinal or bit number, so
// the order of the names carries meaning.
int NameIndex(const std::vector<std::string_view>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameName(names[i], name))
            return int(i);
    return -1;
}

// Decodes one UTF-8 character at text[i]; a byte outside a valid sequence stands for itself.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the sequence length; 0 marks a continuation byte (0x80 to 0xBF)
    // that turns up without a lead.
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 0;
    // This also catches a sequence that runs past the end of the text. Every path through the
    // function moves i forward, which the loop in QuoteFormString needs in order to end.
    if (length <= 1 || i + length > text.size()) {
        ++i;
        return lead;
    }
    // Strips the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for three
    // and 0x07 for four. So C3 A9 gives 3, then 3 * 64 + 41 = 233.
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char c = static_cast<unsigned char>(text[i + k]);
        // The sequence is broken off. Only the lead is consumed, so the byte that broke it is
        // decoded afresh by the next call.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        code = code << 6 | (c & 0x3F);
    }
    i += length;
    return code;
}

} // namespace

TComponent* ResolveComponentName(TComponent* root, std::string_view name) {
    if (!root)
        return nullptr;
    // The root is tried before its components, so it wins when one of them has the same name.
    if (SameName(root->Name(), name))
        return root;
    return root->FindComponent(name);
}

std::string AssignPropValue(TObject& object, const TPropInfo& p, const TFormValue& value,
                            const TValueContext& context) {
    using K = TFormValue::TKind;
    switch (p.Kind) {
    case TPropKind::Integer: {
        std::int64_t v = 0;
        if (value.Kind == K::Integer) {
            v = value.Integer;
        } else if (value.Kind == K::Identifier) {
            bool found = false;
            // The scan does not stop at a match, so if a name occurs twice the later number is
            // taken.
            for (const auto& [name, number] : p.IntegerNames) {
                if (SameName(name, value.Text)) {
                    v = number;
                    found = true;
                }
            }
            if (!found)
                return Invalid(value);
        } else {
            return Invalid(value);
        }
        // Named constants pass through the same range check as plain numbers.
        if (v < p.MinValue() || v > p.MaxValue())
            return "Value " + std::to_string(v) + " out of range";
        p.SetOrdinal(object, v);
        return {};
    }
    case TPropKind::Boolean:
    case TPropKind::Enumeration: {
        if (value.Kind != K::Identifier)
            return Invalid(value);
        // The position found is the ordinal stored: the third name stores 2. Booleans go the same
        // way.
        int index = NameIndex(p.ValueNames, value.Text);
        if (index < 0)
            return Invalid(value);
        p.SetOrdinal(object, index);
        return {};
    }
    case TPropKind::Set: {
        if (value.Kind != K::Set)
            return Invalid(value);
        // Each member sets the bit of its position, so names at positions 0 and 3 give 1 + 8 = 9.
        // A repeated member changes nothing, and an empty set stores 0.
        std::uint64_t bits = 0;
        for (const std::string& member : value.Members) {
            int index = NameIndex(p.ValueNames, member);
            if (index < 0)
                return "Invalid set member " + member;
            bits |= std::uint64_t(1) << index;
        }
        p.SetOrdinal(object, std::int64_t(bits));
        return {};
    }
    case TPropKind::Color: {
        TColor color = 0;
        if (value.Kind == K::Integer) {
            // Checked while still 64 bits wide, because the conversion to TColor below would
            // otherwise drop the upper bits unnoticed.
            if (value.Integer < INT32_MIN || value.Integer > INT32_MAX)
                return "Value " + std::to_string(value.Integer) + " out of range";
            color = TColor(value.Integer);
        } else if (value.Kind != K::Identifier || !IdentToColor(value.Text, color)) {
            return Invalid(value);
        }
        p.SetOrdinal(object, color);
        return {};
    }
    case TPropKind::String:
        if (value.Kind != K::String)
            return Invalid(value);
        p.SetString(object, value.Text);
        return {};
    case TPropKind::StringList: {
        // Only reached as Items.Strings: a list of strings replacing the lines.
        if (value.Kind != K::List)
            return Invalid(value);
        // All items are checked before the list is touched, so one wrong item leaves the old lines
        // in place.
        for (const TFormValue& item : value.Items)
            if (item.Kind != K::String)
                return "Invalid list item " + Describe(item);
        // The list is edited in place instead of being replaced through a setter. The cast yields
        // null both for a missing object and for one of another class.
        auto* list = dynamic_cast<TStringList*>(p.GetObject(object));
        if (!list)
            return "Property " + std::string(p.Name) + " holds no list";
        list->BeginUpdate();
        try {
            list->Clear();
            for (const TFormValue& item : value.Items)
                list->Add(item.Text);
        } catch (...) {
            // Keeps BeginUpdate and EndUpdate paired when Clear or Add throws.
            list->EndUpdate();
            throw;
        }
        list->EndUpdate();
        return {};
    }
    case TPropKind::Object:
        return Invalid(value);
    case TPropKind::Component: {
        if (value.Kind != K::Identifier)
            return Invalid(value);
        // Tested before the deferral, so clearing a reference takes effect at once even when names
        // are being deferred.
        if (SameName(value.Text, "nil")) {
            p.SetComponent(object, nullptr);
            return {};
        }
        // Success here means only that the name was handed on; neither the existence nor the class
        // of the component has been checked.
        if (context.DeferReference) {
            context.DeferReference(object, p, value.Text);
            return {};
        }
        TComponent* target = ResolveComponentName(context.Root, value.Text);
        if (!target)
            return "Component " + value.Text + " not found";
        if (!p.AcceptsComponent(target))
            return value.Text + " is no " + p.ComponentClass();
        p.SetComponent(object, target);
        return {};
    }
    case TPropKind::Event: {
        if (value.Kind != K::Identifier)
            return Invalid(value);
        // Clearing needs no root, so it comes before the method lookup.
        if (SameName(value.Text, "nil")) {
            p.SetEvent(object, p.EmptyEvent());
            return {};
        }
        // Without a root or its class information there is no method to find, and both cases end
        // in the "not found" message.
        const TClassInfo* rootInfo = context.Root ? context.Root->ClassType() : nullptr;
        const TMethodInfo* method = rootInfo ? rootInfo->FindMethod(value.Text) : nullptr;
        if (!method)
            return "Method " + value.Text + " not found" +
                   (context.Root ? " in " + context.Root->ClassName() : std::string());
        std::any bound = method->Bind(*context.Root);
        // The event's current value is read only for its type: a handler with another signature is
        // held in the std::any as another type and is refused before the setter sees it.
        if (bound.type() != p.GetEvent(object).type())
            return "Method " + value.Text + " does not fit " + std::string(p.Name);
        p.SetEvent(object, bound);
        return {};
    }
    case TPropKind::Binary:
        if (value.Kind != K::Binary)
            return Invalid(value);
        p.SetBinary(object, value.Bytes);
        return {};
    }
    return Invalid(value);
}

std::string QuoteFormString(std::string_view text) {
    // The loop would produce nothing for an empty string, so the empty literal is written out
    // here.
    if (text.empty())
        return "''";
    std::string out;
    // Tells whether a quote is open in the output. It is closed before each #nnn and reopened for
    // the next printable character, so a, é, b becomes 'a'#233'b'.
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            if (!quoted) {
                out += '\'';
                quoted = true;
            }
            out += char(c);
            if (c == '\'')
                out += '\'';
            ++i;
            continue;
        }
        if (quoted) {
            out += '\'';
            quoted = false;
        }
        // DecodeUtf8 moves i past the whole character, so there is no step here.
        out += '#' + std::to_string(DecodeUtf8(text, i));
    }
    if (quoted)
        out += '\'';
    return out;
}

std::string EventMethodName(TObject& object, const TPropInfo& p, TComponent* root) {
    std::any current = p.GetEvent(object);
    if (!root || !p.EventAssigned(current))
        return {};
    const TClassInfo* rootInfo = root->ClassType();
    if (!rootInfo)
        return {};
    // An event holds a bound handler and no name, so each method is bound to the root in turn and
    // compared; the first equal one supplies the name.
    for (const TMethodInfo* method : rootInfo->Methods())
        if (p.EventsEqual(current, method->Bind(*root)))
            return std::string(method->Name);
    return {};
}

bool PropValueToFormText(TObject& object, const TPropInfo& p, TComponent* root, std::string& text) {
    switch (p.Kind) {
    case TPropKind::Integer: {
        std::int64_t v = p.GetOrdinal(object);
        // The first constant with this number is written, even if several names share it.
        for (const auto& [name, number] : p.IntegerNames) {
            if (number == v) {
                text = name;
                return true;
            }
        }
        text = std::to_string(v);
        return true;
    }
    case TPropKind::Boolean:
    case TPropKind::Enumeration: {
        std::int64_t v = p.GetOrdinal(object);
        // An ordinal outside the names is written as a number, which also keeps the index within
        // ValueNames.
        if (v >= 0 && v < std::int64_t(p.ValueNames.size()))
            text = p.ValueNames[std::size_t(v)];
        else
            text = std::to_string(v);
        return true;
    }
    case TPropKind::Set: {
        std::uint64_t bits = std::uint64_t(p.GetOrdinal(object));
        text = "[";
        for (std::size_t i = 0; i < p.ValueNames.size(); ++i) {
            if (bits & (std::uint64_t(1) << i)) {
                // A length above 1 means a member already follows the bracket. Bits 9 with names
                // A, B, C, D give "[A, D]".
                if (text.size() > 1)
                    text += ", ";
                text += p.ValueNames[i];
            }
        }
        text += "]";
        return true;
    }
    case TPropKind::Color:
        text = ColorToString(TColor(p.GetOrdinal(object)));
        return true;
    case TPropKind::String:
        text = QuoteFormString(p.GetString(object));
        return true;
    case TPropKind::Component: {
        TComponent* c = p.GetComponent(object);
        text = c ? c->Name() : "nil";
        // A component without a name cannot be referred to in text, so the result is false; a null
        // reference is still written, as nil.
        return !c || !c->Name().empty();
    }
    case TPropKind::Event:
        text = EventMethodName(object, p, root);
        return !text.empty();
    case TPropKind::Binary: {
        static const char digits[] = "0123456789ABCDEF";
        text = "{";
        for (std::uint8_t b : p.GetBinary(object)) {
            // The high half of the byte comes first, so 31 is written as 1F; empty data gives
            // "{}".
            text += digits[b >> 4];
            text += digits[b & 15];
        }
        text += "}";
        return true;
    }
    case TPropKind::Object:
    case TPropKind::StringList:
        return false;
    }
    return false;
}
