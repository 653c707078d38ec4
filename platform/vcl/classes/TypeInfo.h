#pragma once
// Class information: the registered name of each class, its published properties in order with
// their accessors and stored rules, a factory for component classes, and, for forms, the handler
// methods and component fields that the form reader binds by name.
//
// A class registers once, at static initialisation, naming its base:
//
//   const bool TShadow::Registered = TClassInfo::Register<TShadow, TPersistent>("TShadow")
//       .Enumeration("Direction", {"tdNone", "tdUp", ...}, &TShadow::FDirection,
//                    &TShadow::SetDirection).Default(tdDown)
//       .Integer("Offset", &TShadow::FOffset, &TShadow::SetOffset);
//
// (a static member, or a friend, so that the registration may name private fields).
// A derived class inherits its base's published properties, adds its own and can publish a
// property that its base declared without publishing it (Publish("Color")), all in the order
// written. The base is looked up when the properties are first asked for, so the order in which
// the registrations run does not matter. Accessors are member data pointers, member functions or
// callables taking the object that capture nothing; names are literals.
//
// The tables are plain data: a record keeps its accessors in place and points to a read-only table
// of functions made for their types, so registering makes no closures and the records of all
// classes share one store (class_tables_bench counts what they cost).
//
// A registration runs only when its object file is linked, and a static library links an object
// file only when something refers to it. A form's Field("Timer1", &TForm1::Timer1) refers to the
// type information of TTimer, which the compiler emits beside the class's first virtual function
// defined out of line: so a registered class defines one (its destructor, say) in the .cpp that
// registers it, and the classes a form file creates by name come along with the form's fields.
#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Exceptions.h"

#include <any>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

class TStringList;

enum class TPropKind {
    Integer,
    Boolean,
    Enumeration,
    Set,
    Color,
    String,
    Object,     // a nested persistent object; its own properties are reached as Font.Height
    StringList, // the lines are written as Items.Strings = ( ... )
    Component,  // a reference to another component, by name
    Event,      // a handler, by the name of a method of the root
    Binary,
};

enum class TStoredRule { Always, Never, When };

// An accessor kept in place: a member data or function pointer, a function pointer or an empty
// callable. The records hold these and plain functions made for them by a template, so that a
// class's table is a few hundred bytes of plain data and no heap.
struct TAccessor {
    alignas(void*) unsigned char Bytes[2 * sizeof(void*)] = {};

    template <typename A> static TAccessor Of(const A& accessor) {
        static_assert(
            sizeof(A) <= sizeof(Bytes) && std::is_trivially_copyable_v<A>,
            "an accessor is a member or function pointer or a callable capturing nothing");
        TAccessor result;
        std::memcpy(result.Bytes, &accessor, sizeof(A));
        return result;
    }
    template <typename A> A As() const {
        A accessor;
        std::memcpy(&accessor, Bytes, sizeof(A));
        return accessor;
    }
};

struct TPropInfo;

// The functions that read and write one kind of property through one pair of accessors: a table
// in read-only data, one per class and accessor types.
struct TPropAccess {
    std::int64_t (*GetOrdinal)(const TPropInfo&, TObject&) = nullptr;
    void (*SetOrdinal)(const TPropInfo&, TObject&, std::int64_t) = nullptr;
    std::string (*GetString)(const TPropInfo&, TObject&) = nullptr;
    void (*SetString)(const TPropInfo&, TObject&, const std::string&) = nullptr;
    TPersistent* (*GetObject)(const TPropInfo&, TObject&) = nullptr;
    TComponent* (*GetComponent)(const TPropInfo&, TObject&) = nullptr;
    void (*SetComponent)(const TPropInfo&, TObject&, TComponent*) = nullptr;
    bool (*AcceptsComponent)(TComponent*) = nullptr;
    const std::type_info* ComponentType = nullptr;
    std::any (*GetEvent)(const TPropInfo&, TObject&) = nullptr;
    void (*SetEvent)(const TPropInfo&, TObject&, const std::any&) = nullptr;
    bool (*EventsEqual)(const std::any&, const std::any&) = nullptr;
    bool (*EventAssigned)(const std::any&) = nullptr;
    std::any (*EmptyEvent)() = nullptr;
    std::vector<std::uint8_t> (*GetBinary)(const TPropInfo&, TObject&) = nullptr;
    void (*SetBinary)(const TPropInfo&, TObject&, const std::vector<std::uint8_t>&) = nullptr;
    // The values an ordinal property takes: its type's, or a colour's 32 bits.
    std::int64_t MinValue = std::numeric_limits<std::int64_t>::min();
    std::int64_t MaxValue = std::numeric_limits<std::int64_t>::max();
};

// One published (or declared) property. The accessors that fit the kind are set; calling one of
// another kind is a programmer's error.
struct TPropInfo {
    std::string_view Name; // the registration's literal
    TPropKind Kind = TPropKind::Integer;
    bool Published = true; // by the class that declares it; a derived one lists it to publish it
    TStoredRule Stored = TStoredRule::Always;

    // Enumeration values and set members in ordinal order; identifiers an Integer may be
    // written as (crDefault = 0).
    std::vector<std::string_view> ValueNames;
    std::vector<std::pair<std::string_view, std::int64_t>> IntegerNames;

    // Stored rule: the writer writes the property when the rule allows it and the value differs
    // from the default (a property without a default is always written). Strings default to
    // empty; lists, binary data, references and events are written when not empty.
    std::optional<std::int64_t> Default;
    const char* DefaultString = nullptr; // none

    const TPropAccess* Access = nullptr;
    TAccessor Getter;
    TAccessor Setter;
    bool (*StoredWhenFunction)(const TPropInfo&, TObject&) = nullptr;
    TAccessor StoredPredicate;

    // Integer, Boolean, Enumeration (ordinal), Set (bit i for member i), Color.
    std::int64_t GetOrdinal(TObject& o) const { return Call(Access->GetOrdinal, o); }
    void SetOrdinal(TObject& o, std::int64_t v) const { Call(Access->SetOrdinal, o, v); }
    std::int64_t MinValue() const { return Access->MinValue; }
    std::int64_t MaxValue() const { return Access->MaxValue; }
    std::string GetString(TObject& o) const { return Call(Access->GetString, o); }
    void SetString(TObject& o, const std::string& v) const { Call(Access->SetString, o, v); }
    // Object and StringList.
    TPersistent* GetObject(TObject& o) const { return Call(Access->GetObject, o); }
    // Component: the setter raises EConvertError for a component of the wrong class;
    // AcceptsComponent tells beforehand.
    TComponent* GetComponent(TObject& o) const { return Call(Access->GetComponent, o); }
    void SetComponent(TObject& o, TComponent* c) const { Call(Access->SetComponent, o, c); }
    bool AcceptsComponent(TComponent* c) const { return Access->AcceptsComponent(c); }
    std::string ComponentClass() const;
    // Event: the value is held as a std::any of the property's TMethod type.
    std::any GetEvent(TObject& o) const { return Call(Access->GetEvent, o); }
    void SetEvent(TObject& o, const std::any& v) const { Call(Access->SetEvent, o, v); }
    bool EventsEqual(const std::any& a, const std::any& b) const {
        return Access->EventsEqual(a, b);
    }
    bool EventAssigned(const std::any& a) const { return Access->EventAssigned(a); }
    std::any EmptyEvent() const { return Access->EmptyEvent(); }
    // Binary.
    std::vector<std::uint8_t> GetBinary(TObject& o) const { return Call(Access->GetBinary, o); }
    void SetBinary(TObject& o, const std::vector<std::uint8_t>& v) const {
        Call(Access->SetBinary, o, v);
    }

    bool StoredWhen(TObject& o) const { return StoredWhenFunction(*this, o); }
    bool IsStored(TObject& object) const;

private:
    template <typename R, typename... P, typename... A>
    R Call(R (*function)(const TPropInfo&, TObject&, P...), TObject& o, A&&... args) const {
        assert(function && "no such accessor for this kind of property");
        return function(*this, o, std::forward<A>(args)...);
    }
};

// A handler method of a form class, bindable by name to an event of a matching type.
struct TMethodInfo {
    std::string_view Name;
    std::type_index Signature = typeid(void);
    std::any (*BindFunction)(const TMethodInfo&, TObject&) = nullptr;
    TAccessor Method;

    // A TMethod of the method's type bound to root.
    std::any Bind(TObject& root) const { return BindFunction(*this, root); }
};

// A pointer field of a form class that holds its component of the same name.
struct TFieldInfo {
    std::string_view Name;
    bool (*AcceptsFunction)(TComponent*) = nullptr;
    void (*SetFunction)(const TFieldInfo&, TObject&, TComponent*) = nullptr;
    TComponent* (*GetFunction)(const TFieldInfo&, TObject&) = nullptr;
    TAccessor Field;

    // nullptr or a component of the field's class.
    bool Accepts(TComponent* c) const { return AcceptsFunction(c); }
    void Set(TObject& owner, TComponent* c) const { SetFunction(*this, owner, c); }
    TComponent* Get(TObject& owner) const { return GetFunction(*this, owner); }
};

template <typename T> class TClassBuilder;

class TClassInfo {
public:
    std::string_view Name() const { return FName; }
    // The base class's information (nullptr for TObject).
    const TClassInfo* Parent() const;
    bool InheritsFrom(const TClassInfo* other) const;

    // The published properties in order, the base's first.
    const std::vector<const TPropInfo*>& Properties() const;
    // A published property by name, case-insensitive, or nullptr.
    const TPropInfo* FindProperty(std::string_view name) const;
    // A handler method or component field by name, this class's or a base's, or nullptr.
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    // All handler methods of this class and its bases.
    std::vector<const TMethodInfo*> Methods() const;

    // Creates an instance of a component class with the owner; nullptr for a class without
    // factory (abstract, or no component).
    TComponent* Create(TComponent* owner) const { return FFactory ? FFactory(owner) : nullptr; }
    bool CanCreate() const { return FFactory != nullptr; }

    static const TClassInfo* Find(const std::type_info& type);
    static const TClassInfo* FindByName(std::string_view name);
    // Every registered class, in order of registration.
    static const std::vector<const TClassInfo*>& All();
    template <typename T> static const TClassInfo* Of() { return Find(typeid(T)); }

    // Registers class T with its base; see the top of this file. The name is a literal.
    template <typename T, typename Base> static TClassBuilder<T> Register(const char* name);

private:
    template <typename T> friend class TClassBuilder;

    // A change written after publishing a base's property (a new default, say), applied to this
    // class's copy of the record once the base is known.
    struct TChange {
        void (*Apply)(TPropInfo&, const TChange&) = nullptr;
        std::int64_t Value = 0;
        const char* Text = nullptr;
        bool (*Function)(const TPropInfo&, TObject&) = nullptr;
        TAccessor Data;
        std::vector<std::pair<std::string_view, std::int64_t>> Names;
    };
    // One step of the class's declaration: a new property, or the publishing of a base's one
    // with the changes written after it (FChanges[FirstChange] on).
    struct TDeclaration {
        TPropInfo* Property = nullptr; // a new one, in the records' store
        std::string_view Republished;  // or the name of a base's
        std::uint32_t FirstChange = 0;
        std::uint32_t ChangeCount = 0;
    };

    TClassInfo(const char* name, std::type_index type, std::optional<std::type_index> parent);
    static TClassInfo& Add(const char* name, std::type_index type,
                           std::optional<std::type_index> parent);
    // A new record that lives as long as the program; records of all classes share a store whose
    // blocks never move, so that a class's table costs its records and no spare capacity.
    static TPropInfo& NewRecord();
    void Resolve() const;

    std::string_view FName;
    std::type_index FType;
    std::optional<std::type_index> FParentType;
    TComponent* (*FFactory)(TComponent*) = nullptr;
    std::vector<TDeclaration> FDeclarations;
    std::vector<TChange> FChanges;
    std::vector<TMethodInfo> FMethods;
    std::vector<TFieldInfo> FFields;

    // Filled by Resolve on first use.
    mutable bool FResolved = false;
    mutable const TClassInfo* FParent = nullptr;
    mutable std::vector<const TPropInfo*> FDeclared; // all, published or not
    mutable std::vector<const TPropInfo*> FPublished;
};

namespace typeinfo_detail {

template <typename T, typename G> auto Get(const G& getter, TObject& object) -> decltype(auto) {
    return std::invoke(getter, static_cast<T&>(object));
}

template <typename T, typename S, typename V>
void Set(const S& setter, TObject& object, V&& value) {
    if constexpr (std::is_member_object_pointer_v<S>) {
        using Field = std::remove_cvref_t<decltype(static_cast<T&>(object).*setter)>;
        static_cast<T&>(object).*setter = static_cast<Field>(std::forward<V>(value));
    } else {
        std::invoke(setter, static_cast<T&>(object), std::forward<V>(value));
    }
}

template <typename T, typename G>
using Value =
    std::remove_cvref_t<decltype(Get<T>(std::declval<const G&>(), std::declval<TObject&>()))>;

template <typename V>
concept SetType = requires(V v) {
    { v.Bits() } -> std::convertible_to<std::uint64_t>;
    V::FromBits(std::uint64_t{});
};

std::string CppTypeName(const std::type_info& type);

// The read-only tables of accessor functions, one per class, accessor types and kind.
template <typename T, typename G, typename S> struct Access {
    using V = Value<T, G>;
    static G Getter(const TPropInfo& p) { return p.Getter.As<G>(); }
    static S Setter(const TPropInfo& p) { return p.Setter.As<S>(); }

    static std::int64_t GetOrdinal(const TPropInfo& p, TObject& o) {
        if constexpr (SetType<V>)
            return std::int64_t(Get<T>(Getter(p), o).Bits());
        else
            return static_cast<std::int64_t>(Get<T>(Getter(p), o));
    }
    static void SetOrdinal(const TPropInfo& p, TObject& o, std::int64_t v) {
        if constexpr (SetType<V>)
            typeinfo_detail::Set<T>(Setter(p), o, V::FromBits(std::uint64_t(v)));
        else
            typeinfo_detail::Set<T>(Setter(p), o, static_cast<V>(v));
    }
    static std::string GetString(const TPropInfo& p, TObject& o) {
        return std::string(Get<T>(Getter(p), o));
    }
    static void SetString(const TPropInfo& p, TObject& o, const std::string& v) {
        typeinfo_detail::Set<T>(Setter(p), o, v);
    }
    static TPersistent* GetObject(const TPropInfo& p, TObject& o) { return Get<T>(Getter(p), o); }
    static TComponent* GetComponent(const TPropInfo& p, TObject& o) { return Get<T>(Getter(p), o); }
    static void SetComponent(const TPropInfo& p, TObject& o, TComponent* c) {
        using C = std::remove_pointer_t<V>;
        C* typed = dynamic_cast<C*>(c);
        if (c && !typed)
            throw EConvertError("%s is no %s", {c->Name(), CppTypeName(typeid(C))});
        typeinfo_detail::Set<T>(Setter(p), o, typed);
    }
    static bool AcceptsComponent(TComponent* c) {
        return !c || dynamic_cast<std::remove_pointer_t<V>*>(c);
    }
    static std::any GetEvent(const TPropInfo& p, TObject& o) {
        return std::any(V(Get<T>(Getter(p), o)));
    }
    static void SetEvent(const TPropInfo& p, TObject& o, const std::any& value) {
        const V* method = std::any_cast<V>(&value);
        if (!method)
            throw EConvertError("Incompatible handler type");
        typeinfo_detail::Set<T>(Setter(p), o, *method);
    }
    static bool EventsEqual(const std::any& a, const std::any& b) {
        const V* x = std::any_cast<V>(&a);
        const V* y = std::any_cast<V>(&b);
        return x && y && *x == *y;
    }
    static bool EventAssigned(const std::any& a) {
        const V* x = std::any_cast<V>(&a);
        return x && x->Assigned();
    }
    static std::any EmptyEvent() { return std::any(V()); }
    static std::vector<std::uint8_t> GetBinary(const TPropInfo& p, TObject& o) {
        return std::vector<std::uint8_t>(Get<T>(Getter(p), o));
    }
    static void SetBinary(const TPropInfo& p, TObject& o, const std::vector<std::uint8_t>& v) {
        typeinfo_detail::Set<T>(Setter(p), o, v);
    }

    static constexpr std::int64_t Lowest() {
        if constexpr (std::is_integral_v<V>)
            return std::int64_t(std::numeric_limits<V>::min());
        else
            return std::numeric_limits<std::int64_t>::min();
    }
    static constexpr std::int64_t Highest() {
        if constexpr (std::is_integral_v<V>)
            return std::numeric_limits<V>::max() > std::uint64_t(INT64_MAX)
                       ? INT64_MAX
                       : std::int64_t(std::numeric_limits<V>::max());
        else
            return std::numeric_limits<std::int64_t>::max();
    }

    static constexpr TPropAccess Ordinal = {.GetOrdinal = GetOrdinal,
                                            .SetOrdinal = SetOrdinal,
                                            .MinValue = Lowest(),
                                            .MaxValue = Highest()};
    static constexpr TPropAccess Color = {.GetOrdinal = GetOrdinal,
                                          .SetOrdinal = SetOrdinal,
                                          .MinValue = INT32_MIN,
                                          .MaxValue = INT32_MAX};
    static constexpr TPropAccess String = {.GetString = GetString, .SetString = SetString};
    static constexpr TPropAccess Object = {.GetObject = GetObject};
    static constexpr TPropAccess Component = {.GetComponent = GetComponent,
                                              .SetComponent = SetComponent,
                                              .AcceptsComponent = AcceptsComponent,
                                              .ComponentType = &typeid(std::remove_pointer_t<V>)};
    static constexpr TPropAccess Event = {.GetEvent = GetEvent,
                                          .SetEvent = SetEvent,
                                          .EventsEqual = EventsEqual,
                                          .EventAssigned = EventAssigned,
                                          .EmptyEvent = EmptyEvent};
    static constexpr TPropAccess Binary = {.GetBinary = GetBinary, .SetBinary = SetBinary};
};

// The setter of a property that is set in place (objects and lists).
struct NoSetter {};

} // namespace typeinfo_detail

template <typename T> class TClassBuilder {
    template <typename G, typename S> using Access = typeinfo_detail::Access<T, G, S>;

public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    template <typename G, typename S> TClassBuilder& Integer(const char* name, G getter, S setter) {
        using V = typeinfo_detail::Value<T, G>;
        static_assert(std::is_integral_v<V> || std::is_enum_v<V>, "Integer needs an integer");
        Add(name, TPropKind::Integer, &Access<G, S>::Ordinal, getter, setter);
        return *this;
    }
    template <typename G, typename S> TClassBuilder& Boolean(const char* name, G getter, S setter) {
        static_assert(std::is_same_v<typeinfo_detail::Value<T, G>, bool>, "Boolean needs a bool");
        auto& p = Add(name, TPropKind::Boolean, &Access<G, S>::Ordinal, getter, setter);
        p.ValueNames = {"False", "True"};
        return *this;
    }
    template <typename G, typename S>
    TClassBuilder& Enumeration(const char* name, std::initializer_list<const char*> values,
                               G getter, S setter) {
        using V = typeinfo_detail::Value<T, G>;
        static_assert(std::is_enum_v<V> || std::is_integral_v<V>, "Enumeration needs an enum");
        auto& p = Add(name, TPropKind::Enumeration, &Access<G, S>::Ordinal, getter, setter);
        p.ValueNames.assign(values.begin(), values.end());
        return *this;
    }
    template <typename G, typename S>
    TClassBuilder& Set(const char* name, std::initializer_list<const char*> members, G getter,
                       S setter) {
        static_assert(typeinfo_detail::SetType<typeinfo_detail::Value<T, G>>, "Set needs a TSet");
        auto& p = Add(name, TPropKind::Set, &Access<G, S>::Ordinal, getter, setter);
        p.ValueNames.assign(members.begin(), members.end());
        assert(p.ValueNames.size() <= 64 && "a set has at most 64 members");
        return *this;
    }
    template <typename G, typename S> TClassBuilder& Color(const char* name, G getter, S setter) {
        Add(name, TPropKind::Color, &Access<G, S>::Color, getter, setter);
        return *this;
    }
    template <typename G, typename S> TClassBuilder& String(const char* name, G getter, S setter) {
        auto& p = Add(name, TPropKind::String, &Access<G, S>::String, getter, setter);
        p.DefaultString = "";
        return *this;
    }
    // A nested persistent object that the class owns; its properties are set in place.
    template <typename G> TClassBuilder& Object(const char* name, G getter) {
        using S = typeinfo_detail::NoSetter;
        Add(name, TPropKind::Object, &Access<G, S>::Object, getter, S());
        return *this;
    }
    // A string list that the class owns; a form file fills it in place.
    template <typename G> TClassBuilder& StringList(const char* name, G getter) {
        using S = typeinfo_detail::NoSetter;
        Add(name, TPropKind::StringList, &Access<G, S>::Object, getter, S());
        return *this;
    }
    template <typename G, typename S>
    TClassBuilder& Component(const char* name, G getter, S setter) {
        static_assert(std::is_pointer_v<typeinfo_detail::Value<T, G>>,
                      "Component needs a pointer to a component");
        Add(name, TPropKind::Component, &Access<G, S>::Component, getter, setter);
        return *this;
    }
    template <typename G, typename S> TClassBuilder& Event(const char* name, G getter, S setter) {
        Add(name, TPropKind::Event, &Access<G, S>::Event, getter, setter);
        return *this;
    }
    template <typename G, typename S> TClassBuilder& Binary(const char* name, G getter, S setter) {
        Add(name, TPropKind::Binary, &Access<G, S>::Binary, getter, setter);
        return *this;
    }

    // Publishes a property that a base class declared without publishing it.
    TClassBuilder& Publish(const char* name) {
        FInfo.FDeclarations.emplace_back().Republished = name;
        return *this;
    }

    // Changes to the property declared or published last.
    template <typename V> TClassBuilder& Default(V value) {
        TClassInfo::TChange c;
        if constexpr (std::is_convertible_v<V, const char*>) {
            c.Text = value; // a literal
            c.Apply = [](TPropInfo& p, const TClassInfo::TChange& c) { p.DefaultString = c.Text; };
        } else {
            if constexpr (typeinfo_detail::SetType<V>)
                c.Value = std::int64_t(value.Bits());
            else
                c.Value = static_cast<std::int64_t>(value);
            c.Apply = [](TPropInfo& p, const TClassInfo::TChange& c) { p.Default = c.Value; };
        }
        return Change(std::move(c));
    }
    TClassBuilder& NoDefault() {
        TClassInfo::TChange c;
        c.Apply = [](TPropInfo& p, const TClassInfo::TChange&) {
            p.Default.reset();
            p.DefaultString = nullptr;
        };
        return Change(std::move(c));
    }
    // Written only while the predicate holds ("only when ParentColor is False").
    template <typename F> TClassBuilder& StoredWhen(F predicate) {
        TClassInfo::TChange c;
        c.Data = TAccessor::Of(predicate);
        c.Function = [](const TPropInfo& p, TObject& o) {
            return static_cast<bool>(std::invoke(p.StoredPredicate.As<F>(), static_cast<T&>(o)));
        };
        c.Apply = [](TPropInfo& p, const TClassInfo::TChange& c) {
            p.Stored = TStoredRule::When;
            p.StoredWhenFunction = c.Function;
            p.StoredPredicate = c.Data;
        };
        return Change(std::move(c));
    }
    TClassBuilder& NotStored() {
        TClassInfo::TChange c;
        c.Apply = [](TPropInfo& p, const TClassInfo::TChange&) { p.Stored = TStoredRule::Never; };
        return Change(std::move(c));
    }
    // Declared here for a derived class to publish.
    TClassBuilder& NotPublished() {
        TClassInfo::TChange c;
        c.Apply = [](TPropInfo& p, const TClassInfo::TChange&) { p.Published = false; };
        return Change(std::move(c));
    }
    // Identifiers that an Integer property may be written as.
    TClassBuilder& Names(std::initializer_list<std::pair<const char*, std::int64_t>> names) {
        TClassInfo::TChange c;
        c.Names.assign(names.begin(), names.end());
        c.Apply = [](TPropInfo& p, const TClassInfo::TChange& c) { p.IntegerNames = c.Names; };
        return Change(std::move(c));
    }

    // A handler method that form files bind events to by name.
    template <typename B, typename... A>
    TClassBuilder& Method(const char* name, void (B::*method)(A...)) {
        static_assert(std::is_base_of_v<B, T>);
        using M = void (B::*)(A...);
        TMethodInfo info;
        info.Name = name;
        info.Signature = typeid(TMethod<A...>);
        info.Method = TAccessor::Of(method);
        info.BindFunction = [](const TMethodInfo& m, TObject& root) {
            return std::any(TMethod<A...>::Bind(static_cast<T*>(&root), m.Method.As<M>()));
        };
        FInfo.FMethods.push_back(std::move(info));
        return *this;
    }
    // A field that holds the owned component of the same name while it exists.
    template <typename C> TClassBuilder& Field(const char* name, C* T::*field) {
        using F = C* T::*;
        TFieldInfo info;
        info.Name = name;
        info.Field = TAccessor::Of(field);
        info.AcceptsFunction = [](TComponent* c) { return !c || dynamic_cast<C*>(c); };
        info.SetFunction = [](const TFieldInfo& f, TObject& owner, TComponent* c) {
            static_cast<T&>(owner).*(f.Field.As<F>()) = dynamic_cast<C*>(c);
        };
        info.GetFunction = [](const TFieldInfo& f, TObject& owner) -> TComponent* {
            return static_cast<T&>(owner).*(f.Field.As<F>());
        };
        FInfo.FFields.push_back(std::move(info));
        return *this;
    }

    operator bool() const { return true; } // lets a registration initialise a static bool

private:
    template <typename G, typename S>
    TPropInfo& Add(const char* name, TPropKind kind, const TPropAccess* access, const G& getter,
                   const S& setter) {
        TPropInfo& p = TClassInfo::NewRecord();
        p.Name = name;
        p.Kind = kind;
        p.Access = access;
        p.Getter = TAccessor::Of(getter);
        p.Setter = TAccessor::Of(setter);
        FInfo.FDeclarations.emplace_back().Property = &p;
        return p;
    }
    TClassBuilder& Change(TClassInfo::TChange change) {
        assert(!FInfo.FDeclarations.empty() && "a change needs a property before it");
        TClassInfo::TDeclaration& last = FInfo.FDeclarations.back();
        if (last.Property) {
            change.Apply(*last.Property, change);
            return *this;
        }
        if (last.ChangeCount == 0)
            last.FirstChange = std::uint32_t(FInfo.FChanges.size());
        assert(last.FirstChange + last.ChangeCount == FInfo.FChanges.size());
        FInfo.FChanges.push_back(std::move(change));
        ++last.ChangeCount;
        return *this;
    }

    TClassInfo& FInfo;
};

template <typename T, typename Base> TClassBuilder<T> TClassInfo::Register(const char* name) {
    static_assert(std::is_base_of_v<TObject, T>, "registered classes derive from TObject");
    static_assert(std::is_base_of_v<Base, T>, "the base must be a base class of T");
    std::optional<std::type_index> parent;
    if constexpr (!std::is_same_v<T, Base>)
        parent = std::type_index(typeid(Base));
    TClassInfo& info = Add(name, typeid(T), parent);
    if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                  std::is_constructible_v<T, TComponent*>)
        info.FFactory = [](TComponent* owner) -> TComponent* { return new T(owner); };
    return TClassBuilder<T>(info);
}
