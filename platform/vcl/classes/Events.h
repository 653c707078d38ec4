#pragma once
// Event handlers: a method of an object, called later with the event's arguments, as the
// platform's method pointers (code and object). Copyable, comparable, and empty by default.
//
//   TNotifyEvent OnDone;
//   OnDone = TNotifyEvent::Bind(this, &TForm1::Marquee1Done);
//   if (OnDone.Assigned()) OnDone(this);
#include "platform/vcl/classes/Object.h"
#include "platform/vcl/classes/Sets.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The code half of a method pointer as raw bytes, so that methods of any class compare equal
// exactly when they are the same method.
struct TMethodCode {
    std::array<std::byte, 2 * sizeof(void*)> Bytes{};
    friend bool operator==(const TMethodCode&, const TMethodCode&) = default;
};

template <typename... A> class TMethod {
public:
    TMethod() = default;
    TMethod(std::nullptr_t) {}

    // Binds a method of obj; the method may be declared in a base class of T.
    template <typename T, typename B> static TMethod Bind(T* obj, void (B::*method)(A...)) {
        static_assert(std::is_base_of_v<B, T>, "the method must belong to the object's class");
        using M = void (B::*)(A...);
        static_assert(sizeof(M) <= sizeof(TMethodCode::Bytes), "method pointer too large");
        TMethod result;
        if (!obj || !method)
            return result;
        B* target = obj;
        result.FData = target;
        if constexpr (std::is_convertible_v<T*, TObject*>)
            result.FObject = obj;
        std::memcpy(result.FCode.Bytes.data(), &method, sizeof(M));
        // Depends on B alone, so that one method of one object compares equal however the
        // object's pointer was typed when it was bound.
        result.FInvoke = &InvokeMember<B>;
        return result;
    }

    // Binds a plain function.
    static TMethod Bind(void (*function)(A...)) {
        TMethod result;
        if (!function)
            return result;
        std::memcpy(result.FCode.Bytes.data(), &function, sizeof function);
        result.FInvoke = [](const TMethod& self, A... args) {
            void (*f)(A...);
            std::memcpy(&f, self.FCode.Bytes.data(), sizeof f);
            f(std::forward<A>(args)...);
        };
        return result;
    }

    // Binds any callable (a lambda in a test). Copies of the result compare equal to each other;
    // two separate bindings never do.
    template <typename F> static TMethod Lambda(F function) {
        TMethod result;
        result.FFunction = std::make_shared<std::function<void(A...)>>(std::move(function));
        void* identity = result.FFunction.get();
        std::memcpy(result.FCode.Bytes.data(), &identity, sizeof identity);
        result.FInvoke = [](const TMethod& self, A... args) {
            (*self.FFunction)(std::forward<A>(args)...);
        };
        return result;
    }

    bool Assigned() const { return FInvoke != nullptr; }
    explicit operator bool() const { return Assigned(); }

    // Calling an unassigned handler is a programmer's error: check Assigned() first.
    void operator()(A... args) const {
        assert(FInvoke && "calling an unassigned event handler");
        FInvoke(*this, std::forward<A>(args)...);
    }

    // The object the method runs on (nullptr for functions and lambdas, or an object that is
    // no TObject), and the method's code.
    TObject* Data() const { return FObject; }
    const TMethodCode& Code() const { return FCode; }

    friend bool operator==(const TMethod& a, const TMethod& b) {
        return a.FData == b.FData && a.FInvoke == b.FInvoke && a.FCode == b.FCode;
    }

private:
    using TInvoke = void (*)(const TMethod&, A...);

    template <typename B> static void InvokeMember(const TMethod& self, A... args) {
        using M = void (B::*)(A...);
        M m;
        std::memcpy(&m, self.FCode.Bytes.data(), sizeof(M));
        (static_cast<B*>(self.FData)->*m)(std::forward<A>(args)...);
    }

    void* FData = nullptr;
    TObject* FObject = nullptr;
    TMethodCode FCode;
    TInvoke FInvoke = nullptr;
    std::shared_ptr<std::function<void(A...)>> FFunction;
};

// Plain handlers that take only the sender.
using TNotifyEvent = TMethod<TObject*>;

// The keys and mouse buttons held during an input event.
enum TShiftStateValue { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateValue>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TKeyEvent = TMethod<TObject*, unsigned short&, TShiftState>;
using TKeyPressEvent = TMethod<TObject*, char&>;
using TMouseEvent = TMethod<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TMethod<TObject*, TShiftState, int, int>;
