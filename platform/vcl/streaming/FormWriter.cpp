/*
 * Produces form text from a living component tree. WriteObject emits the header line, the
 * properties and then the children, calling itself for each child with two more spaces of indent.
 * Everything is appended to FText as whole lines, and the list and binary writers depend on that
 * when they close their brackets.
 */
#include "platform/vcl/streaming/FormWriter.h"

#include "platform/vcl/classes/StringList.h"
#include "platform/vcl/streaming/PropertyValues.h"

namespace {

// Counted in characters before quoting, so a line can be longer in bytes and through doubled
// quotes.
constexpr std::size_t StringPieceWidth = 64;
constexpr std::size_t BinaryLineBytes = 32;

class TWriter {
public:
    explicit TWriter(TComponent* root) : FRoot(root) {}

    std::string Write() {
        WriteObject(*FRoot, 0);
        return FText;
    }

private:
    void Line(std::size_t indent, const std::string& text) {
        FText.append(indent, ' ');
        FText += text;
        FText += '\n';
    }

    void WriteObject(TComponent& component, std::size_t indent) {
        component.SetComponentState(csWriting, true);
        // A nameless component is written with its class alone, as in "object TPanel".
        Line(indent, "object " +
                         (component.Name().empty() ? std::string() : component.Name() + ": ") +
                         component.ClassName());
        WriteProperties(component, "", indent + 2);
        component.GetChildren([&](TComponent* child) { WriteObject(*child, indent + 2); }, FRoot);
        Line(indent, "end");
        component.SetComponentState(csWriting, false);
    }

    // Nested objects add to the prefix instead of opening a block: the Height of a Font is reached
    // with the prefix "Font." and comes out as Font.Height at the same indent. A nested property
    // that holds no object is left out.
    void WriteProperties(TObject& object, const std::string& prefix, std::size_t indent) {
        const TClassInfo* info = object.ClassType();
        if (!info)
            return;
        for (const TPropInfo* p : info->Properties()) {
            if (!p->IsStored(object))
                continue;
            std::string name = prefix + std::string(p->Name);
            switch (p->Kind) {
            case TPropKind::Object:
                if (TPersistent* nested = p->GetObject(object))
                    WriteProperties(*nested, name + ".", indent);
                break;
            case TPropKind::StringList:
                WriteList(*dynamic_cast<TStringList*>(p->GetObject(object)), name, indent);
                break;
            case TPropKind::String:
                WriteString(name, p->GetString(object), indent);
                break;
            case TPropKind::Binary:
                WriteBinary(name, p->GetBinary(object), indent);
                break;
            default: {
                std::string text;
                // A false result means there is no text for this value, and the property gets no
                // line.
                if (PropValueToFormText(object, *p, FRoot, text))
                    Line(indent, name + " = " + text);
            }
            }
        }
    }

    // Long strings are written in pieces joined by "+" at the ends of lines.
    static std::vector<std::string> StringPieces(const std::string& text) {
        std::vector<std::string> pieces;
        std::size_t start = 0;
        // The body runs at least once, so an empty string still yields one quoted piece. A text of
        // 130 characters yields pieces of 64, 64 and 2.
        do {
            std::size_t end = start;
            std::size_t chars = 0;
            while (end < text.size() && chars < StringPieceWidth) {
                ++end;
                // Takes in the UTF-8 continuation bytes, those of the form 10xxxxxx, so that no
                // character is split between pieces. For C3 A9, the second byte masked with C0
                // gives 80 and stays with the first.
                while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                    ++end;
                ++chars;
            }
            pieces.push_back(QuoteFormString(std::string_view(text).substr(start, end - start)));
            start = end;
        } while (start < text.size());
        return pieces;
    }

    void WriteString(const std::string& name, const std::string& value, std::size_t indent) {
        std::vector<std::string> pieces = StringPieces(value);
        if (pieces.size() == 1) {
            Line(indent, name + " = " + pieces[0]);
            return;
        }
        Line(indent, name + " =");
        for (std::size_t i = 0; i < pieces.size(); ++i)
            Line(indent + 2, pieces[i] + (i + 1 < pieces.size() ? " +" : ""));
    }

    void WriteList(const TStringList& list, const std::string& name, std::size_t indent) {
        Line(indent, name + ".Strings = (");
        for (int i = 0; i < list.Count(); ++i) {
            std::vector<std::string> pieces = StringPieces(list[i]);
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                // Only pieces of the same item are joined by "+"; a line without it ends the item.
                // An item of 100 characters takes two lines, the first ending in "+".
                bool lastPiece = k + 1 == pieces.size();
                Line(indent + 2, pieces[k] + (lastPiece ? "" : " +"));
            }
        }
        // Removes the last newline so that the bracket closes on the same line. An empty list thus
        // becomes "Items.Strings = ()".
        FText.pop_back();
        FText += ")\n";
    }

    // Writes two hex digits per byte, high half first, so byte 10 becomes 0A. With 32 bytes to a
    // line, 40 bytes give one line of 64 digits and one of 16; no bytes give "{}".
    void WriteBinary(const std::string& name, const std::vector<std::uint8_t>& bytes,
                     std::size_t indent) {
        static const char digits[] = "0123456789ABCDEF";
        Line(indent, name + " = {");
        for (std::size_t i = 0; i < bytes.size(); i += BinaryLineBytes) {
            std::string hex;
            for (std::size_t k = i; k < bytes.size() && k < i + BinaryLineBytes; ++k) {
                hex += digits[bytes[k] >> 4];
                hex += digits[bytes[k] & 15];
            }
            Line(indent + 2, hex);
        }
        FText.pop_back();
        FText += "}\n";
    }

    TComponent* FRoot;
    std::string FText;
};

} // namespace

std::string WriteComponentRes(TComponent* root) {
    return TWriter(root).Write();
}
