/*
 * Holds the registry of classes and answers lookups by type, by name and by member. Registration
 * only records declarations; the first request for a class's parent or properties makes Resolve
 * link it to its base and build the flat property lists, starting from the base's own. Lookups of
 * methods and fields instead walk the chain of parents each time. Property records live in one
 * shared store, and a derived class points to its base's records until it changes one, when it
 * gets a copy.
 */
#include "platform/vcl/classes/TypeInfo.h"

#include "platform/vcl/classes/Identifiers.h"
#include "platform/vcl/classes/StringList.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <deque>
#include <map>
#include <unordered_map>

namespace {

struct TRegistry {
    std::unordered_map<std::type_index, std::unique_ptr<TClassInfo>> ByType;
    // ByType owns the class information but has no useful order, so this second list of plain
    // pointers keeps the order of registration.
    std::vector<const TClassInfo*> InOrder;
    // A deque, because growing it at the end leaves references to existing records valid; builders
    // and classes hold pointers into it.
    std::deque<TPropInfo> Records;
};

// Built on first use, so that registrations may run in any order at static initialisation.
TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

// The library's own root classes.
[[maybe_unused]] const bool RootClassesRegistered =
    TClassInfo::Register<TObject, TObject>("TObject") &&
    TClassInfo::Register<TPersistent, TObject>("TPersistent") &&
    TClassInfo::Register<TComponent, TPersistent>("TComponent")
        .String("Name", &TComponent::Name, &TComponent::SetName)
        .NotStored()
        .Integer("Tag", &TComponent::Tag, &TComponent::SetTag)
        .Default(0) &&
    TClassInfo::Register<TStringList, TPersistent>("TStringList");

} // namespace

std::string typeinfo_detail::CppTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : type.name();
}

std::string TPropInfo::ComponentClass() const {
    // Only the tables for references fill in ComponentType; for other kinds the pointer is null.
    assert(Kind == TPropKind::Component && "only a reference has a component class");
    return typeinfo_detail::CppTypeName(*Access->ComponentType);
}

// The stored rule is tested first, so a property ruled out by it is not read at all. After that a
// value equal to its default is left out: with a default of 0, a value of 0 is not stored and 5
// is. Without a default, ordinals and strings are always stored.
bool TPropInfo::IsStored(TObject& object) const {
    if (Stored == TStoredRule::Never)
        return false;
    if (Stored == TStoredRule::When && !StoredWhen(object))
        return false;
    switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Color:
        return !Default || GetOrdinal(object) != *Default;
    case TPropKind::String:
        return !DefaultString || GetString(object) != DefaultString;
    case TPropKind::Object:
        return GetObject(object) != nullptr;
    case TPropKind::StringList: {
        // The getter returns a TPersistent pointer, so the cast is needed to reach Count(); a null
        // list is not stored.
        auto* list = dynamic_cast<TStringList*>(GetObject(object));
        return list && list->Count() > 0;
    }
    case TPropKind::Component:
        return GetComponent(object) != nullptr;
    case TPropKind::Event:
        return EventAssigned(GetEvent(object));
    case TPropKind::Binary:
        return !GetBinary(object).empty();
    }
    return true;
}

TClassInfo::TClassInfo(const char* name, std::type_index type,
                       std::optional<std::type_index> parent)
    : FName(name), FType(type), FParentType(parent) {}

TClassInfo& TClassInfo::Add(const char* name, std::type_index type,
                            std::optional<std::type_index> parent) {
    TRegistry& registry = Registry();
    assert(!registry.ByType.count(type) && "a class is registered once");
    // FindByName ignores case, so names that differ only in case collide here too.
    assert(!FindByName(name) && "two classes registered under one name");
    auto info = std::unique_ptr<TClassInfo>(new TClassInfo(name, type, parent));
    TClassInfo& result = *info;
    // The plain pointer is taken before the move below empties info.
    registry.InOrder.push_back(info.get());
    registry.ByType.emplace(type, std::move(info));
    return result;
}

TPropInfo& TClassInfo::NewRecord() {
    return Registry().Records.emplace_back();
}

const TClassInfo* TClassInfo::Find(const std::type_info& type) {
    TRegistry& registry = Registry();
    auto found = registry.ByType.find(std::type_index(type));
    return found == registry.ByType.end() ? nullptr : found->second.get();
}

const TClassInfo* TClassInfo::FindByName(std::string_view name) {
    // A linear search in order of registration; Find by type uses the hash table instead.
    for (const TClassInfo* info : Registry().InOrder)
        if (SameName(info->Name(), name))
            return info;
    return nullptr;
}

const std::vector<const TClassInfo*>& TClassInfo::All() {
    return Registry().InOrder;
}

const TClassInfo* TClassInfo::Parent() const {
    Resolve();
    return FParent;
}

// The walk starts at this class, so a class inherits from itself; a null other gives false.
bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* info = this; info; info = info->Parent())
        if (info == other)
            return true;
    return false;
}

// Builds the lists once. A declaration added after the first call would be left out, so properties
// and parents must not be asked for until the class's registration has finished.
void TClassInfo::Resolve() const {
    if (FResolved)
        return;
    FResolved = true;
    if (FParentType) {
        auto found = Registry().ByType.find(*FParentType);
        assert(found != Registry().ByType.end() && "the base class must be registered too");
        FParent = found->second.get();
        // The base must be complete before its lists are copied; the recursion ends at the class
        // without a parent.
        FParent->Resolve();
        FDeclared = FParent->FDeclared;
        FPublished = FParent->FPublished;
    }
    FDeclared.reserve(FDeclared.size() + FDeclarations.size());
    for (const TDeclaration& d : FDeclarations) {
        if (d.Property) {
            // A new property always enters FDeclared, even if unpublished, so that a derived class
            // can find it there and publish it.
            FDeclared.push_back(d.Property);
            if (d.Property->Published)
                FPublished.push_back(d.Property);
            continue;
        }
        // The last declaration of the name is the one in force.
        auto base = std::find_if(FDeclared.rbegin(), FDeclared.rend(), [&](const TPropInfo* p) {
            return SameName(p->Name, d.Republished);
        });
        assert(base != FDeclared.rend() && "only a property that a base declares can be published");
        // Publishing alone is being in this class's list: the base's record serves as it is. A
        // change (a new default) needs this class's own copy, so that it stays with it.
        const TPropInfo* inherited = *base;
        const TPropInfo* own = inherited;
        if (d.ChangeCount > 0) {
            TPropInfo& copy = NewRecord();
            // Creating the record does not move the inherited one, so it can still be read here.
            copy = *inherited;
            copy.Published = true;
            for (std::uint32_t i = 0; i < d.ChangeCount; ++i) {
                // The changes of one declaration lie side by side: with FirstChange 2 and
                // ChangeCount 3 they are FChanges[2] to FChanges[4], applied in the order written.
                const TChange& change = FChanges[d.FirstChange + i];
                change.Apply(copy, change);
            }
            own = &copy;
        }
        *base = own;
        // A property the base already published keeps its place in the order and only its record
        // is swapped; one published for the first time goes to the end.
        auto published = std::find(FPublished.begin(), FPublished.end(), inherited);
        if (published != FPublished.end())
            *published = own;
        else
            FPublished.push_back(own);
    }
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
    Resolve();
    return FPublished;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    for (const TPropInfo* p : Properties())
        if (SameName(p->Name, name))
            return p;
    return nullptr;
}

// Searches from this class towards the root, so a derived class's method hides a base's method of
// the same name.
const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
    for (const TClassInfo* info = this; info; info = info->Parent())
        for (const TMethodInfo& m : info->FMethods)
            if (SameName(m.Name, name))
                return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
    for (const TClassInfo* info = this; info; info = info->Parent())
        for (const TFieldInfo& f : info->FFields)
            if (SameName(f.Name, name))
                return &f;
    return nullptr;
}

// Lists this class's methods before its bases'; a name registered at two levels appears twice.
std::vector<const TMethodInfo*> TClassInfo::Methods() const {
    std::vector<const TMethodInfo*> result;
    for (const TClassInfo* info = this; info; info = info->Parent())
        for (const TMethodInfo& m : info->FMethods)
            result.push_back(&m);
    return result;
}
