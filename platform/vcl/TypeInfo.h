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
// callables taking the object.
//
// A registration runs only when its object file is linked, and a static library links an object
// file only when something refers to it. A form's Field("Timer1", &TForm1::Timer1) refers to the
// type information of TTimer, which the compiler emits beside the class's first virtual function
// defined out of line: so a registered class defines one (its destructor, say) in the .cpp that
// registers it, and the classes a form file creates by name come along with the form's fields.
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Exceptions.h"

#include <any>
#include <cassert>
#include <cstdint>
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

// One published (or declared) property. The accessors that fit the kind are set.
struct TPropInfo {
    std::string Name;
    TPropKind Kind = TPropKind::Integer;
    bool Published = true; // by the class that declares it; a derived one lists it to publish it

    // Enumeration values and set members in ordinal order; identifiers an Integer may be
    // written as (crDefault = 0).
    std::vector<std::string> ValueNames;
    std::vector<std::pair<std::string, std::int64_t>> IntegerNames;

    // Integer, Boolean, Enumeration (ordinal), Set (bit i for member i), Color.
    std::function<std::int64_t(TObject&)> GetOrdinal;
    std::function<void(TObject&, std::int64_t)> SetOrdinal;
    std::int64_t MinValue = std::numeric_limits<std::int64_t>::min();
    std::int64_t MaxValue = std::numeric_limits<std::int64_t>::max();
    // String.
    std::function<std::string(TObject&)> GetString;
    std::function<void(TObject&, const std::string&)> SetString;
    // Object and StringList.
    std::function<TPersistent*(TObject&)> GetObject;
    // Component: the setter raises EConvertError for a component of the wrong class;
    // AcceptsComponent tells beforehand.
    std::function<TComponent*(TObject&)> GetComponent;
    std::function<void(TObject&, TComponent*)> SetComponent;
    std::function<bool(TComponent*)> AcceptsComponent;
    std::string ComponentClass;
    // Event: the value is held as a std::any of the property's TMethod type.
    std::function<std::any(TObject&)> GetEvent;
    std::function<void(TObject&, const std::any&)> SetEvent;
    std::function<bool(const std::any&, const std::any&)> EventsEqual;
    std::function<bool(const std::any&)> EventAssigned;
    std::function<std::any()> EmptyEvent;
    // Binary.
    std::function<std::vector<std::uint8_t>(TObject&)> GetBinary;
    std::function<void(TObject&, const std::vector<std::uint8_t>&)> SetBinary;

    // Stored rule: the writer writes the property when the rule allows it and the value differs
    // from the default (a property without a default is always written). Strings default to
    // empty; lists, binary data, references and events are written when not empty.
    std::optional<std::int64_t> Default;
    std::optional<std::string> DefaultString;
    TStoredRule Stored = TStoredRule::Always;
    std::function<bool(TObject&)> StoredWhen;

    bool IsStored(TObject& object) const;
};

// A handler method of a form class, bindable by name to an event of a matching type.
struct TMethodInfo {
    std::string Name;
    std::type_index Signature = typeid(void);
    std::function<std::any(TObject& root)> Bind; // a TMethod of the method's type bound to root
};

// A pointer field of a form class that holds its component of the same name.
struct TFieldInfo {
    std::string Name;
    std::function<bool(TComponent*)> Accepts; // nullptr or a component of the field's class
    std::function<void(TObject& owner, TComponent*)> Set;
    std::function<TComponent*(TObject& owner)> Get;
};

template <typename T> class TClassBuilder;

class TClassInfo {
public:
    const std::string& Name() const { return FName; }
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
    bool CanCreate() const { return static_cast<bool>(FFactory); }

    static const TClassInfo* Find(const std::type_info& type);
    static const TClassInfo* FindByName(std::string_view name);
    // Every registered class, in order of registration.
    static const std::vector<const TClassInfo*>& All();
    template <typename T> static const TClassInfo* Of() { return Find(typeid(T)); }

    // Registers class T with its base; see the top of this file.
    template <typename T, typename Base> static TClassBuilder<T> Register(std::string name);

private:
    template <typename T> friend class TClassBuilder;

    // One step of the class's declaration: a new property or the publishing of a base's one,
    // with the changes written after it.
    struct TDeclaration {
        std::shared_ptr<TPropInfo> Property;
        std::string Republished;
        std::vector<std::function<void(TPropInfo&)>> Changes;
    };

    TClassInfo(std::string name, std::type_index type, std::optional<std::type_index> parent);
    static TClassInfo& Add(std::string name, std::type_index type,
                           std::optional<std::type_index> parent);
    void Resolve() const;

    std::string FName;
    std::type_index FType;
    std::optional<std::type_index> FParentType;
    std::function<TComponent*(TComponent*)> FFactory;
    std::vector<TDeclaration> FDeclarations;
    std::vector<TMethodInfo> FMethods;
    std::vector<TFieldInfo> FFields;

    // Filled by Resolve on first use.
    mutable bool FResolved = false;
    mutable const TClassInfo* FParent = nullptr;
    mutable std::vector<std::shared_ptr<TPropInfo>> FDeclared; // all, published or not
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

} // namespace typeinfo_detail

template <typename T> class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    template <typename G, typename S> TClassBuilder& Integer(std::string name, G getter, S setter) {
        using V = typeinfo_detail::Value<T, G>;
        static_assert(std::is_integral_v<V> || std::is_enum_v<V>, "Integer needs an integer");
        auto& p = Add(std::move(name), TPropKind::Integer);
        SetOrdinalAccess<V>(p, getter, setter);
        if constexpr (std::is_integral_v<V>) {
            p.MinValue = std::int64_t(std::numeric_limits<V>::min());
            p.MaxValue = std::numeric_limits<V>::max() > std::uint64_t(INT64_MAX)
                             ? INT64_MAX
                             : std::int64_t(std::numeric_limits<V>::max());
        }
        return *this;
    }
    template <typename G, typename S> TClassBuilder& Boolean(std::string name, G getter, S setter) {
        using V = typeinfo_detail::Value<T, G>;
        static_assert(std::is_same_v<V, bool>, "Boolean needs a bool");
        auto& p = Add(std::move(name), TPropKind::Boolean);
        p.ValueNames = {"False", "True"};
        SetOrdinalAccess<V>(p, getter, setter);
        return *this;
    }
    template <typename G, typename S>
    TClassBuilder& Enumeration(std::string name, std::initializer_list<const char*> values,
                               G getter, S setter) {
        using V = typeinfo_detail::Value<T, G>;
        static_assert(std::is_enum_v<V> || std::is_integral_v<V>, "Enumeration needs an enum");
        auto& p = Add(std::move(name), TPropKind::Enumeration);
        p.ValueNames.assign(values.begin(), values.end());
        SetOrdinalAccess<V>(p, getter, setter);
        return *this;
    }
    template <typename G, typename S>
    TClassBuilder& Set(std::string name, std::initializer_list<const char*> members, G getter,
                       S setter) {
        using V = typeinfo_detail::Value<T, G>;
        static_assert(typeinfo_detail::SetType<V>, "Set needs a TSet");
        auto& p = Add(std::move(name), TPropKind::Set);
        p.ValueNames.assign(members.begin(), members.end());
        assert(p.ValueNames.size() <= 64 && "a set has at most 64 members");
        p.GetOrdinal = [getter](TObject& o) {
            return std::int64_t(typeinfo_detail::Get<T>(getter, o).Bits());
        };
        p.SetOrdinal = [setter](TObject& o, std::int64_t bits) {
            typeinfo_detail::Set<T>(setter, o, V::FromBits(std::uint64_t(bits)));
        };
        return *this;
    }
    template <typename G, typename S> TClassBuilder& Color(std::string name, G getter, S setter) {
        auto& p = Add(std::move(name), TPropKind::Color);
        p.MinValue = INT32_MIN;
        p.MaxValue = INT32_MAX;
        SetOrdinalAccess<typeinfo_detail::Value<T, G>>(p, getter, setter);
        return *this;
    }
    template <typename G, typename S> TClassBuilder& String(std::string name, G getter, S setter) {
        auto& p = Add(std::move(name), TPropKind::String);
        p.DefaultString = std::string();
        p.GetString = [getter](TObject& o) {
            return std::string(typeinfo_detail::Get<T>(getter, o));
        };
        p.SetString = [setter](TObject& o, const std::string& v) {
            typeinfo_detail::Set<T>(setter, o, v);
        };
        return *this;
    }
    // A nested persistent object that the class owns; its properties are set in place.
    template <typename G> TClassBuilder& Object(std::string name, G getter) {
        auto& p = Add(std::move(name), TPropKind::Object);
        p.GetObject = [getter](TObject& o) -> TPersistent* {
            return typeinfo_detail::Get<T>(getter, o);
        };
        return *this;
    }
    // A string list that the class owns; a form file fills it in place.
    template <typename G> TClassBuilder& StringList(std::string name, G getter) {
        auto& p = Add(std::move(name), TPropKind::StringList);
        p.GetObject = [getter](TObject& o) -> TPersistent* {
            return typeinfo_detail::Get<T>(getter, o);
        };
        return *this;
    }
    template <typename G, typename S>
    TClassBuilder& Component(std::string name, G getter, S setter) {
        using V = typeinfo_detail::Value<T, G>;
        static_assert(std::is_pointer_v<V>, "Component needs a pointer to a component");
        using C = std::remove_pointer_t<V>;
        auto& p = Add(std::move(name), TPropKind::Component);
        p.GetComponent = [getter](TObject& o) -> TComponent* {
            return typeinfo_detail::Get<T>(getter, o);
        };
        p.ComponentClass = typeinfo_detail::CppTypeName(typeid(C));
        p.AcceptsComponent = [](TComponent* c) { return !c || dynamic_cast<C*>(c); };
        p.SetComponent = [setter](TObject& o, TComponent* c) {
            C* typed = dynamic_cast<C*>(c);
            if (c && !typed)
                throw EConvertError("%s is no %s",
                                    {c->Name(), typeinfo_detail::CppTypeName(typeid(C))});
            typeinfo_detail::Set<T>(setter, o, typed);
        };
        return *this;
    }
    template <typename G, typename S> TClassBuilder& Event(std::string name, G getter, S setter) {
        using V = typeinfo_detail::Value<T, G>;
        auto& p = Add(std::move(name), TPropKind::Event);
        p.GetEvent = [getter](TObject& o) {
            return std::any(V(typeinfo_detail::Get<T>(getter, o)));
        };
        p.SetEvent = [setter](TObject& o, const std::any& value) {
            const V* method = std::any_cast<V>(&value);
            if (!method)
                throw EConvertError("Incompatible handler type");
            typeinfo_detail::Set<T>(setter, o, *method);
        };
        p.EventsEqual = [](const std::any& a, const std::any& b) {
            const V* x = std::any_cast<V>(&a);
            const V* y = std::any_cast<V>(&b);
            return x && y && *x == *y;
        };
        p.EmptyEvent = [] { return std::any(V()); };
        p.EventAssigned = [](const std::any& a) {
            const V* x = std::any_cast<V>(&a);
            return x && x->Assigned();
        };
        return *this;
    }
    template <typename G, typename S> TClassBuilder& Binary(std::string name, G getter, S setter) {
        auto& p = Add(std::move(name), TPropKind::Binary);
        p.GetBinary = [getter](TObject& o) {
            return std::vector<std::uint8_t>(typeinfo_detail::Get<T>(getter, o));
        };
        p.SetBinary = [setter](TObject& o, const std::vector<std::uint8_t>& v) {
            typeinfo_detail::Set<T>(setter, o, v);
        };
        return *this;
    }

    // Publishes a property that a base class declared without publishing it.
    TClassBuilder& Publish(std::string name) {
        TClassInfo::TDeclaration d;
        d.Republished = std::move(name);
        FInfo.FDeclarations.push_back(std::move(d));
        return *this;
    }

    // Changes to the property declared or published last.
    template <typename V> TClassBuilder& Default(V value) {
        if constexpr (std::is_convertible_v<V, std::string_view>) {
            std::string text{std::string_view(value)};
            return Change([text](TPropInfo& p) { p.DefaultString = text; });
        } else if constexpr (typeinfo_detail::SetType<V>) {
            std::int64_t bits = std::int64_t(value.Bits());
            return Change([bits](TPropInfo& p) { p.Default = bits; });
        } else {
            std::int64_t ordinal = static_cast<std::int64_t>(value);
            return Change([ordinal](TPropInfo& p) { p.Default = ordinal; });
        }
    }
    TClassBuilder& NoDefault() {
        return Change([](TPropInfo& p) {
            p.Default.reset();
            p.DefaultString.reset();
        });
    }
    // Written only while the predicate holds ("only when ParentColor is False").
    template <typename F> TClassBuilder& StoredWhen(F predicate) {
        std::function<bool(TObject&)> when = [predicate](TObject& o) {
            return static_cast<bool>(std::invoke(predicate, static_cast<T&>(o)));
        };
        return Change([when](TPropInfo& p) {
            p.Stored = TStoredRule::When;
            p.StoredWhen = when;
        });
    }
    TClassBuilder& NotStored() {
        return Change([](TPropInfo& p) { p.Stored = TStoredRule::Never; });
    }
    // Declared here for a derived class to publish.
    TClassBuilder& NotPublished() {
        return Change([](TPropInfo& p) { p.Published = false; });
    }
    // Identifiers that an Integer property may be written as.
    TClassBuilder& Names(std::initializer_list<std::pair<const char*, std::int64_t>> names) {
        std::vector<std::pair<std::string, std::int64_t>> list(names.begin(), names.end());
        return Change([list](TPropInfo& p) { p.IntegerNames = list; });
    }

    // A handler method that form files bind events to by name.
    template <typename B, typename... A>
    TClassBuilder& Method(std::string name, void (B::*method)(A...)) {
        static_assert(std::is_base_of_v<B, T>);
        TMethodInfo info;
        info.Name = std::move(name);
        info.Signature = typeid(TMethod<A...>);
        info.Bind = [method](TObject& root) {
            return std::any(TMethod<A...>::Bind(static_cast<T*>(&root), method));
        };
        FInfo.FMethods.push_back(std::move(info));
        return *this;
    }
    // A field that holds the owned component of the same name while it exists.
    template <typename C> TClassBuilder& Field(std::string name, C* T::*field) {
        TFieldInfo info;
        info.Name = std::move(name);
        info.Accepts = [](TComponent* c) { return !c || dynamic_cast<C*>(c); };
        info.Set = [field](TObject& owner, TComponent* c) {
            static_cast<T&>(owner).*field = dynamic_cast<C*>(c);
        };
        info.Get = [field](TObject& owner) -> TComponent* { return static_cast<T&>(owner).*field; };
        FInfo.FFields.push_back(std::move(info));
        return *this;
    }

    operator bool() const { return true; } // lets a registration initialise a static bool

private:
    TPropInfo& Add(std::string name, TPropKind kind) {
        TClassInfo::TDeclaration d;
        d.Property = std::make_shared<TPropInfo>();
        d.Property->Name = std::move(name);
        d.Property->Kind = kind;
        FInfo.FDeclarations.push_back(d);
        return *d.Property;
    }
    TClassBuilder& Change(std::function<void(TPropInfo&)> change) {
        assert(!FInfo.FDeclarations.empty() && "a change needs a property before it");
        TClassInfo::TDeclaration& last = FInfo.FDeclarations.back();
        if (last.Property)
            change(*last.Property);
        else
            last.Changes.push_back(std::move(change));
        return *this;
    }
    template <typename V, typename G, typename S>
    static void SetOrdinalAccess(TPropInfo& p, G getter, S setter) {
        p.GetOrdinal = [getter](TObject& o) {
            return static_cast<std::int64_t>(typeinfo_detail::Get<T>(getter, o));
        };
        p.SetOrdinal = [setter](TObject& o, std::int64_t v) {
            typeinfo_detail::Set<T>(setter, o, static_cast<V>(v));
        };
    }

    TClassInfo& FInfo;
};

template <typename T, typename Base> TClassBuilder<T> TClassInfo::Register(std::string name) {
    static_assert(std::is_base_of_v<TObject, T>, "registered classes derive from TObject");
    static_assert(std::is_base_of_v<Base, T>, "the base must be a base class of T");
    std::optional<std::type_index> parent;
    if constexpr (!std::is_same_v<T, Base>)
        parent = std::type_index(typeid(Base));
    TClassInfo& info = Add(std::move(name), typeid(T), parent);
    if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                  std::is_constructible_v<T, TComponent*>)
        info.FFactory = [](TComponent* owner) -> TComponent* { return new T(owner); };
    return TClassBuilder<T>(info);
}
