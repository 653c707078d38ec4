/*
 * Turns a parsed form tree into live components and fills in their properties. Both entry points
 * parse the text, settle the root and hand the tree to a TReader that serves a single read. Its
 * recursive walk collects every component in FLoaded and postpones component references in
 * FReferences. Only when the walk is done are the references resolved, the reading state cleared
 * and Loaded() called. A failure on the way frees the created nested objects still being read,
 * from the inside out, and clears the state flags of the components that remain.
 */
#include "platform/vcl/streaming/FormReader.h"

#include "platform/vcl/classes/Identifiers.h"
#include "platform/vcl/classes/StringList.h"
#include "platform/vcl/streaming/FormParser.h"
#include "platform/vcl/streaming/PropertyValues.h"

#include <algorithm>

namespace {

class TReader {
public:
    explicit TReader(TComponent* root) : FRoot(root) {}

    void ReadRoot(const TFormObject& node) {
        try {
            ReadObject(node, FRoot, nullptr);
            ResolveReferences();
        } catch (...) {
            // FLoaded holds only living components here, because ReadObject removes what it frees
            // before the exception arrives. The root stays in the list, as it was passed in and
            // not created by the walk.
            for (TComponent* c : FLoaded) {
                c->SetComponentState(csReading, false);
                c->SetComponentState(csLoading, false);
            }
            throw;
        }
        // csReading is cleared on all components before the first Loaded() runs, so a Loaded()
        // that looks at another component never finds it still reading. csLoading, in contrast,
        // goes one by one, after each component's own Loaded() has returned.
        for (TComponent* c : FLoaded)
            c->SetComponentState(csReading, false);
        for (std::size_t i = 0; i < FLoaded.size(); ++i) {
            try {
                FLoaded[i]->Loaded();
            } catch (...) {
                // The rest are not loaded after all, but must not stay in the loading state.
                for (std::size_t k = i; k < FLoaded.size(); ++k)
                    FLoaded[k]->SetComponentState(csLoading, false);
                throw;
            }
            FLoaded[i]->SetComponentState(csLoading, false);
        }
    }

private:
    // A component reference waiting for the end of the walk. Object may be a nested object such as
    // the one behind a dotted property, so Holder separately records the component being read,
    // which lets ForgetLoaded drop the entry. Path and Line serve the error messages.
    struct TReference {
        TObject* Object;
        const TPropInfo* Property;
        std::string Name;
        std::string Path;
        TComponent* Holder;
        int Line;
    };

    // Reads one node and, recursively, its children. A null instance means that the object must be
    // created; the root comes in ready-made with no parent.
    void ReadObject(const TFormObject& node, TComponent* instance, TComponent* parent) {
        bool created = false;
        if (!instance) {
            const TClassInfo* info = TClassInfo::FindByName(node.ClassName);
            if (!info)
                throw EReadError("Line %d: Class %s not found", {node.Line, node.ClassName});
            if (!info->CanCreate())
                throw EReadError("Line %d: Class %s cannot be created",
                                 {node.Line, node.ClassName});
            try {
                // The owner is FRoot at every depth; nesting in the file is expressed only through
                // SetParentComponent below.
                instance = info->Create(FRoot);
            } catch (const Exception& e) {
                throw EReadError(e.Message(), node.Name);
            }
            created = true;
        }
        try {
            instance->SetComponentState(csLoading, true);
            instance->SetComponentState(csReading, true);
            // Recording the component before its properties and children puts parents ahead of
            // their children in FLoaded, and so in the order of the Loaded() calls.
            FLoaded.push_back(instance);
            std::string path = node.Name.empty() ? node.ClassName : node.Name;
            if (parent)
                Guard(path + ".Parent", [&] { instance->SetParentComponent(parent); });
            if (!node.Name.empty())
                Guard(path + ".Name", [&] { instance->SetName(node.Name); });
            for (const TFormProperty& property : node.Properties)
                ReadProperty(*instance, instance, property, path);
            for (const TFormObject& child : node.Children)
                ReadObject(child, nullptr, instance);
        } catch (...) {
            if (created) {
                // The list must be cleaned before Free, since ForgetLoaded follows Owner()
                // pointers that have to be still valid. The rethrow makes each enclosing created
                // object do the same.
                ForgetLoaded(instance);
                instance->Free();
            }
            throw;
        }
    }

    // Forgets a component that is freed, with every component it owned.
    void ForgetLoaded(TComponent* gone) {
        std::erase_if(FLoaded, [gone](TComponent* c) {
            for (TComponent* o = c; o; o = o->Owner())
                if (o == gone)
                    return true;
            return false;
        });
        // Relies on the pass above: a reference goes when its holder is no longer in FLoaded.
        std::erase_if(FReferences, [this](const TReference& r) {
            return std::find(FLoaded.begin(), FLoaded.end(), r.Holder) == FLoaded.end();
        });
    }

    // Runs a setter and turns its exceptions into EReadError with the property path attached.
    // EReadError is caught first so that an error which already names its place passes unchanged.
    template <typename F> void Guard(const std::string& path, F action) {
        try {
            action();
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            throw EReadError(e.Message(), path);
        } catch (const std::exception& e) {
            throw EReadError(e.what(), path);
        }
    }

    [[noreturn]] static void Fail(const std::string& path, const TFormProperty& property,
                                  const std::string& what) {
        throw EReadError("Line %d: Error reading %s: %s", {property.Line, path, what}, path);
    }

    // Follows a dotted name to the object that has the property. For Font.Height the first round
    // finds Font, of kind Object, and moves to the object it holds; the second finds Height
    // without a further dot and assigns it. A string list is accepted only with the suffix, as in
    // Items.Strings.
    void ReadProperty(TObject& object, TComponent* holder, const TFormProperty& property,
                      const std::string& componentPath) {
        std::string path = componentPath + "." + property.Name;
        TObject* current = &object;
        std::string_view name = property.Name;
        for (;;) {
            std::size_t dot = name.find('.');
            std::string_view part = name.substr(0, dot);
            const TClassInfo* info = current->ClassType();
            const TPropInfo* p = info ? info->FindProperty(part) : nullptr;
            if (!p)
                Fail(path, property, "Property " + std::string(part) + " does not exist");
            if (dot == std::string_view::npos) {
                if (p->Kind == TPropKind::StringList)
                    Fail(path, property,
                         "Property " + std::string(p->Name) + " is read as " +
                             std::string(p->Name) + ".Strings");
                Assign(*current, *p, property, holder, path);
                return;
            }
            std::string_view rest = name.substr(dot + 1);
            if (p->Kind == TPropKind::StringList && SameName(rest, "Strings")) {
                Assign(*current, *p, property, holder, path);
                return;
            }
            if (p->Kind != TPropKind::Object)
                Fail(path, property,
                     "Property " + std::string(p->Name) + " has no properties of its own");
            current = p->GetObject(*current);
            if (!current)
                Fail(path, property, "Property " + std::string(p->Name) + " holds no object");
            name = rest;
        }
    }

    void Assign(TObject& object, const TPropInfo& p, const TFormProperty& property,
                TComponent* holder, const std::string& path) {
        TValueContext context;
        context.Root = FRoot;
        // The callback copies name and path because the reference outlives this call, but it keeps
        // the addresses of the object and the property description, which must stay valid until
        // ResolveReferences.
        context.DeferReference = [&](TObject& o, const TPropInfo& prop, const std::string& name) {
            FReferences.push_back({&o, &prop, name, path, holder, property.Line});
        };
        std::string error;
        Guard(path, [&] { error = AssignPropValue(object, p, property.Value, context); });
        if (!error.empty())
            Fail(path, property, error);
    }

    // Running after the whole walk lets a property name a component that stands further down in
    // the file. An error here lies outside ReadObject, so the nested components are not freed by
    // it and stay with the root.
    void ResolveReferences() {
        for (const TReference& r : FReferences) {
            TComponent* target = ResolveComponentName(FRoot, r.Name);
            if (!target)
                throw EReadError("Line %d: Error reading %s: Component %s not found",
                                 {r.Line, r.Path, r.Name}, r.Path);
            if (!r.Property->AcceptsComponent(target))
                throw EReadError("Line %d: Error reading %s: %s is no %s",
                                 {r.Line, r.Path, r.Name, r.Property->ComponentClass()}, r.Path);
            Guard(r.Path, [&] { r.Property->SetComponent(*r.Object, target); });
        }
    }

    TComponent* FRoot;
    std::vector<TComponent*> FLoaded;
    std::vector<TReference> FReferences;
};

// Accepts the root's own class or any ancestor: a TForm1 derived from TForm can read a file headed
// by either, but not one headed by a class derived from TForm1.
bool ClassFits(const TComponent* root, const std::string& className) {
    for (const TClassInfo* info = root->ClassType(); info; info = info->Parent())
        if (SameName(info->Name(), className))
            return true;
    return false;
}

} // namespace

void ReadComponentRes(TComponent* root, std::string_view text) {
    TFormObject node = ParseFormText(text);
    if (!ClassFits(root, node.ClassName))
        throw EReadError("Line %d: %s is no %s", {node.Line, root->ClassName(), node.ClassName});
    TReader(root).ReadRoot(node);
}

TComponent* ReadComponent(std::string_view text, TComponent* owner) {
    TFormObject node = ParseFormText(text);
    const TClassInfo* info = TClassInfo::FindByName(node.ClassName);
    if (!info)
        throw EReadError("Line %d: Class %s not found", {node.Line, node.ClassName});
    if (!info->CanCreate())
        throw EReadError("Line %d: Class %s cannot be created", {node.Line, node.ClassName});
    TComponent* root = nullptr;
    try {
        root = info->Create(owner);
    } catch (const Exception& e) {
        throw EReadError(e.Message(), node.Name);
    }
    // Until it is returned, the new root belongs to this function, which therefore frees it when
    // reading fails.
    try {
        TReader(root).ReadRoot(node);
    } catch (...) {
        root->Free();
        throw;
    }
    return root;
}
