// Arbitrary text as a form file, read into a root of a small component hierarchy that uses every
// kind of property, and read as a new component of an owner. A failure must be one of the
// library's exceptions, and whatever happens nothing may leak or stay half loaded. A file that
// reads must write back into text that reads again into the same settings.
#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/StringList.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/graphics/Colors.h"
#include "platform/vcl/streaming/FormReader.h"
#include "platform/vcl/streaming/FormWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum TFuzzShape { fsNone, fsCircle, fsSquare, fsStar };
enum TFuzzOption { foBold, foQuick, foShy, foTall };
using TFuzzOptions = TSet<TFuzzOption>;

// Every component of the hierarchy counts itself, so that one left behind is seen even while
// something still points to it.
int LiveComponents = 0;

// A nested settings object whose setters notify, like a font.
class TFuzzStyle : public TPersistent {
public:
    TFuzzShape Shape() const { return FShape; }
    void SetShape(TFuzzShape shape) { Change(FShape, shape); }
    TFuzzOptions Options() const { return FOptions; }
    void SetOptions(TFuzzOptions options) { Change(FOptions, options); }
    TColor Tint() const { return FTint; }
    void SetTint(TColor tint) { Change(FTint, tint); }
    short Size() const { return FSize; }
    void SetSize(short size) { Change(FSize, size); }

    TNotifyEvent OnChange;

private:
    template <typename V> void Change(V& field, V value) {
        if (field == value)
            return;
        field = value;
        if (OnChange.Assigned())
            OnChange(this);
    }
    TFuzzShape FShape = fsNone;
    TFuzzOptions FOptions;
    TColor FTint = clBlack;
    short FSize = 0;
};

class TFuzzWidget : public TComponent {
public:
    explicit TFuzzWidget(TComponent* owner) : TComponent(owner) { ++LiveComponents; }
    ~TFuzzWidget() override;

    int Left = 0;
    short Width() const { return FWidth; }
    // 13 stands for a value the system cannot provide, as a timer that cannot be had.
    void SetWidth(short width) {
        if (width == 13)
            throw EOutOfResources("Not enough timers");
        FWidth = width;
    }
    bool Visible = true;
    TColor Color = clBtnFace;
    const std::string& Caption() const { return FCaption; }
    // A setter that fails with an exception of the standard library, which the reader must turn
    // into its own.
    void SetCaption(const std::string& caption) {
        if (caption == "std")
            throw std::runtime_error("a standard failure");
        FCaption = caption;
    }
    TFuzzStyle* Style() const { return FStyle.get(); }
    TStringList* Lines() const { return FLines.get(); }
    TFuzzWidget* Buddy() const { return FBuddy; }
    void SetBuddy(TFuzzWidget* buddy) {
        if (FBuddy)
            FBuddy->RemoveFreeNotification(this);
        FBuddy = buddy;
        if (buddy)
            buddy->FreeNotification(this);
    }
    TNotifyEvent OnPoke;
    std::vector<std::uint8_t> Data;
    int Cursor = 0; // written by name where it has one

    TFuzzWidget* Parent() const { return FParent; }
    void SetParentComponent(TComponent* parent) override {
        FParent = dynamic_cast<TFuzzWidget*>(parent);
    }
    TComponent* GetParentComponent() const override { return FParent; }
    bool HasParent() const override { return FParent != nullptr; }
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override {
        for (int i = 0; i < root->ComponentCount(); ++i) {
            auto* widget = dynamic_cast<TFuzzWidget*>(root->Components(i));
            TComponent* parent = widget ? widget->FParent : nullptr;
            if (parent == this || (this == root && !parent && root->Components(i) != this))
                proc(root->Components(i));
        }
    }
    void Loaded() override {
        TComponent::Loaded();
        if (FCaption == "fail in Loaded")
            throw EComponentError("Loaded failed");
    }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == FBuddy)
            FBuddy = nullptr;
        if (operation == opRemove && component == FParent)
            FParent = nullptr;
    }

private:
    short FWidth = 100;
    std::string FCaption;
    std::unique_ptr<TFuzzStyle> FStyle = std::make_unique<TFuzzStyle>();
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
    TFuzzWidget* FBuddy = nullptr;
    TFuzzWidget* FParent = nullptr;
};

TFuzzWidget::~TFuzzWidget() {
    --LiveComponents;
}

class TFuzzPanel : public TFuzzWidget {
public:
    using TFuzzWidget::TFuzzWidget;
    bool Sparkle = false;
};

// A form-like root: handler methods for events and fields for its components.
class TFuzzForm : public TFuzzWidget {
public:
    using TFuzzWidget::TFuzzWidget;
    TFuzzWidget* Widget1 = nullptr;
    TFuzzPanel* Panel1 = nullptr;
    int Pokes = 0;
    void WidgetPoke(TObject*) { ++Pokes; }
    void StyleChanged(TObject*) { ++Pokes; }
    // A handler of another signature, which no notify event may be bound to.
    void KeyDown(TObject*, unsigned short&, TShiftState) {}
};

const bool Registered = TClassInfo::Register<TFuzzStyle, TPersistent>("TFuzzStyle")
                            .Enumeration("Shape", {"fsNone", "fsCircle", "fsSquare", "fsStar"},
                                         &TFuzzStyle::Shape, &TFuzzStyle::SetShape)
                            .Default(fsNone)
                            .Set("Options", {"foBold", "foQuick", "foShy", "foTall"},
                                 &TFuzzStyle::Options, &TFuzzStyle::SetOptions)
                            .Default(TFuzzOptions{})
                            .Color("Tint", &TFuzzStyle::Tint, &TFuzzStyle::SetTint)
                            .Default(clBlack)
                            .Integer("Size", &TFuzzStyle::Size, &TFuzzStyle::SetSize)
                            .Default(0)
                            .Event("OnChange", &TFuzzStyle::OnChange, &TFuzzStyle::OnChange) &&
                        TClassInfo::Register<TFuzzWidget, TComponent>("TFuzzWidget")
                            .Integer("Left", &TFuzzWidget::Left, &TFuzzWidget::Left)
                            .Default(0)
                            .Integer("Width", &TFuzzWidget::Width, &TFuzzWidget::SetWidth)
                            .Default(100)
                            .Boolean("Visible", &TFuzzWidget::Visible, &TFuzzWidget::Visible)
                            .Default(true)
                            .Color("Color", &TFuzzWidget::Color, &TFuzzWidget::Color)
                            .Default(clBtnFace)
                            .String("Caption", &TFuzzWidget::Caption, &TFuzzWidget::SetCaption)
                            .Object("Style", &TFuzzWidget::Style)
                            .StringList("Lines", &TFuzzWidget::Lines)
                            .Component("Buddy", &TFuzzWidget::Buddy, &TFuzzWidget::SetBuddy)
                            .Event("OnPoke", &TFuzzWidget::OnPoke, &TFuzzWidget::OnPoke)
                            .Binary("Data", &TFuzzWidget::Data, &TFuzzWidget::Data)
                            .Integer("Cursor", &TFuzzWidget::Cursor, &TFuzzWidget::Cursor)
                            .Default(0)
                            .Names({{"crDefault", 0}, {"crCross", -3}}) &&
                        TClassInfo::Register<TFuzzPanel, TFuzzWidget>("TFuzzPanel")
                            .Boolean("Sparkle", &TFuzzPanel::Sparkle, &TFuzzPanel::Sparkle)
                            .Default(false) &&
                        TClassInfo::Register<TFuzzForm, TFuzzWidget>("TFuzzForm")
                            .Method("WidgetPoke", &TFuzzForm::WidgetPoke)
                            .Method("StyleChanged", &TFuzzForm::StyleChanged)
                            .Method("KeyDown", &TFuzzForm::KeyDown)
                            .Field("Widget1", &TFuzzForm::Widget1)
                            .Field("Panel1", &TFuzzForm::Panel1);

// Components go as the library frees them, with Free, so that they know they are going.
struct TFree {
    void operator()(TObject* object) const { object->Free(); }
};
template <typename T> using TOwned = std::unique_ptr<T, TFree>;

[[noreturn]] void Fail(const std::string& what, std::string_view text = {}) {
    std::fprintf(stderr, "form_reader: %s\n", what.c_str());
    if (!text.empty())
        std::fprintf(stderr, "--- text ---\n%.*s\n---\n", int(text.size()), text.data());
    std::abort();
}

// Runs a read; a failure must be one of the library's exceptions. Returns whether it read.
template <typename F> bool Reads(const char* what, F read) {
    try {
        read();
        return true;
    } catch (const Exception&) {
        return false;
    } catch (const std::exception& e) {
        Fail(std::string(what) + " raises " + typeid(e).name() + ": " + e.what());
    } catch (...) {
        Fail(std::string(what) + " raises something that is no exception class");
    }
}

// Visits every component of root and root itself, and touches what each points to, so that a
// reference left dangling is seen by the address sanitizer; none may still be loading.
void Inspect(TComponent* root, const char* after) {
    std::vector<TComponent*> all{root};
    for (int i = 0; i < root->ComponentCount(); ++i)
        all.push_back(root->Components(i));
    for (TComponent* c : all) {
        if (c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading))
            Fail(c->Name() + " is still loading after " + after);
        auto* w = dynamic_cast<TFuzzWidget*>(c);
        if (!w)
            continue;
        if (w->Buddy())
            (void)w->Buddy()->Name();
        if (w->Parent())
            (void)w->Parent()->Name();
        if (w->OnPoke.Assigned())
            w->OnPoke(w);
        if (w->Style()->OnChange.Assigned())
            w->Style()->OnChange(w->Style());
    }
    if (auto* form = dynamic_cast<TFuzzForm*>(root)) {
        if (form->Widget1)
            (void)form->Widget1->Name();
        if (form->Panel1)
            (void)form->Panel1->Sparkle;
    }
}

// The values of an object's published properties, nested objects' included, as exact bytes;
// references and events are left to the comparison of the written texts.
std::string Settings(TObject& object, bool stringsOnly = false) {
    std::string out;
    const TClassInfo* info = object.ClassType();
    if (!info)
        return out;
    for (const TPropInfo* p : info->Properties()) {
        out += std::string(p->Name) + "=";
        switch (p->Kind) {
        case TPropKind::Integer:
        case TPropKind::Boolean:
        case TPropKind::Enumeration:
        case TPropKind::Set:
        case TPropKind::Color:
            if (!stringsOnly)
                out += std::to_string(p->GetOrdinal(object));
            break;
        case TPropKind::String:
            out += p->GetString(object);
            break;
        case TPropKind::StringList:
            if (auto* list = dynamic_cast<TStringList*>(p->GetObject(object)))
                out += list->Text();
            break;
        case TPropKind::Object:
            if (TPersistent* nested = p->GetObject(object))
                out += "{" + Settings(*nested, stringsOnly) + "}";
            break;
        case TPropKind::Binary: {
            if (stringsOnly)
                break;
            std::vector<std::uint8_t> bytes = p->GetBinary(object);
            out.append(bytes.begin(), bytes.end());
            break;
        }
        case TPropKind::Component:
        case TPropKind::Event:
            break;
        }
        out += "\n";
    }
    return out;
}

std::string TreeSettings(TComponent* root, bool stringsOnly = false) {
    std::string out = root->Name() + ": " + Settings(*root, stringsOnly);
    for (int i = 0; i < root->ComponentCount(); ++i)
        out += root->Components(i)->Name() + ": " + Settings(*root->Components(i), stringsOnly);
    return out;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        std::size_t length = c < 0x80                 ? 1
                             : c >= 0xC2 && c <= 0xDF ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 0;
        if (length == 0 || i + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Strings that are not UTF-8 do not survive the writer yet (reported to the library's owner);
// VANTREL_FUZZ_STRICT=1 counts them as failures all the same.
bool KnownWriterFault(TComponent* root) {
    static const bool strict = std::getenv("VANTREL_FUZZ_STRICT") != nullptr;
    return !strict && !IsUtf8(TreeSettings(root, true));
}

// What the writer makes of a root that was read must read again into the same settings and
// the same text.
void RoundTrip(TComponent* root) {
    if (KnownWriterFault(root))
        return;
    std::string first;
    if (!Reads("WriteComponentRes", [&] { first = WriteComponentRes(root); }))
        Fail("writing a root that was read fails");
    std::string second;
    {
        // A fresh instance of the same class, as a form reads its layout when it is made.
        TOwned<TComponent> again(TClassInfo::FindByName(root->ClassName())->Create(nullptr));
        try {
            ReadComponentRes(again.get(), first);
        } catch (const Exception& e) {
            Fail("what was written does not read back: " + e.Message(), first);
        }
        Inspect(again.get(), "reading written text");
        if (TreeSettings(again.get()) != TreeSettings(root))
            Fail("what was written reads back into other values", first);
        if (!Reads("WriteComponentRes", [&] { second = WriteComponentRes(again.get()); }))
            Fail("writing a root read from written text fails");
    }
    if (second != first)
        Fail("what was written writes again into other text:\n" + second, first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)Registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Into an existing root, as a form reads its layout.
    {
        TOwned<TFuzzForm> root(new TFuzzForm(nullptr));
        if (Reads("ReadComponentRes", [&] { ReadComponentRes(root.get(), text); })) {
            Inspect(root.get(), "reading");
            RoundTrip(root.get());
        } else {
            Inspect(root.get(), "a failed read");
        }
    }
    if (LiveComponents != 0)
        Fail("components left behind by ReadComponentRes");

    // As a new component of an owner that already has one, whose name may collide.
    {
        TOwned<TFuzzForm> owner(new TFuzzForm(nullptr));
        auto* existing = new TFuzzWidget(owner.get());
        existing->SetName("Widget1");
        TComponent* made = nullptr;
        if (Reads("ReadComponent", [&] { made = ReadComponent(text, owner.get()); })) {
            if (!made || made->Owner() != owner.get())
                Fail("ReadComponent gives no component of the owner");
            Inspect(made, "reading");
            RoundTrip(made);
        }
        if (owner->ComponentCount() != (made ? 2 : 1))
            Fail("the owner holds other components than before and the one made");
        if (owner->Widget1 != existing)
            Fail("the owner's field lost its component");
    }
    if (LiveComponents != 0)
        Fail("components left behind by ReadComponent");
    return 0;
}
