/*
 * Exercises events, which bind an object's method, a plain function or a lambda and are then
 * called like a function, and the set type that carries shift states. A receiver logs what reaches
 * it, so a test can tell which object and method ran and with what arguments. Equality is tested
 * beside the calls, since two events must compare equal when they share a binding.
 */
#include "platform/vcl/classes/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TReceiver : TObject {
    std::vector<std::string> Calls;
    // The comparison is a bool, so to_string gives "1" for a sender and "0" for null.
    void Done(TObject* sender) { Calls.push_back("Done:" + std::to_string(sender != nullptr)); }
    void Other(TObject*) { Calls.push_back("Other"); }
    void Key(TObject*, unsigned short& key, TShiftState shift) {
        Calls.push_back("Key" + std::to_string(key) + (shift.Contains(ssCtrl) ? "+Ctrl" : ""));
        // The key goes into the log before it is cleared, so the test sees 27 in the log and 0 in
        // its variable.
        key = 0; // handled: the caller sees the change
    }
};

struct TDerivedReceiver : TReceiver {};

TEST(EventsTest, BindsCallsAndCompares) {
    TReceiver a;
    TReceiver b;
    TNotifyEvent event;
    EXPECT_FALSE(event.Assigned());
    EXPECT_EQ(event, TNotifyEvent(nullptr));

    event = TNotifyEvent::Bind(&a, &TReceiver::Done);
    ASSERT_TRUE(event.Assigned());
    event(&b);
    EXPECT_EQ(a.Calls, std::vector<std::string>{"Done:1"});
    EXPECT_EQ(event.Data(), &a);

    // Equal exactly when object and method are the same.
    EXPECT_EQ(event, TNotifyEvent::Bind(&a, &TReceiver::Done));
    EXPECT_NE(event, TNotifyEvent::Bind(&b, &TReceiver::Done));
    EXPECT_NE(event, TNotifyEvent::Bind(&a, &TReceiver::Other));

    // Replaced by another handler; copies keep their own binding.
    TNotifyEvent copy = event;
    event = TNotifyEvent::Bind(&b, &TReceiver::Other);
    event(nullptr);
    copy(nullptr);
    EXPECT_EQ(b.Calls, std::vector<std::string>{"Other"});
    EXPECT_EQ(a.Calls, (std::vector<std::string>{"Done:1", "Done:0"}));

    event = nullptr;
    EXPECT_FALSE(event.Assigned());
}

TEST(EventsTest, MethodsOfBaseClassesAndReferenceArguments) {
    TDerivedReceiver r;
    TKeyEvent onKey = TKeyEvent::Bind(&r, &TReceiver::Key);
    unsigned short key = 27;
    onKey(nullptr, key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(r.Calls, std::vector<std::string>{"Key27+Ctrl"});
    // Binding through the base pointer must equal binding through the derived one.
    EXPECT_EQ(onKey, TKeyEvent::Bind(static_cast<TReceiver*>(&r), &TReceiver::Key));
}

TEST(EventsTest, LambdasAndFunctions) {
    int calls = 0;
    // Same body, but two bindings: a lambda event equals its copies, not another lambda.
    TNotifyEvent first = TNotifyEvent::Lambda([&](TObject*) { ++calls; });
    TNotifyEvent second = TNotifyEvent::Lambda([&](TObject*) { ++calls; });
    TNotifyEvent copy = first;
    copy(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(copy, first);
    EXPECT_NE(first, second);

    static int functionCalls = 0;
    // The plus turns the lambda into a function pointer. That needs an empty capture, hence the
    // static counter.
    auto function = +[](TObject*) { ++functionCalls; };
    TNotifyEvent bound = TNotifyEvent::Bind(function);
    bound(nullptr);
    EXPECT_EQ(functionCalls, 1);
    EXPECT_EQ(bound, TNotifyEvent::Bind(function));
    EXPECT_EQ(bound.Data(), nullptr);
}

TEST(SetsTest, MembersAndOperators) {
    TShiftState s{ssShift, ssAlt};
    EXPECT_TRUE(s.Contains(ssAlt));
    EXPECT_FALSE(s.Contains(ssCtrl));
    // Both calls return the set, so they chain: {Shift, Alt} becomes {Alt, Ctrl}.
    s.Include(ssCtrl).Exclude(ssShift);
    EXPECT_EQ(s, (TShiftState{ssAlt, ssCtrl}));
    EXPECT_EQ(s + TShiftState{ssLeft}, (TShiftState{ssAlt, ssCtrl, ssLeft}));
    EXPECT_EQ(s - TShiftState{ssAlt}, TShiftState{ssCtrl});
    EXPECT_EQ(s * (TShiftState{ssAlt, ssShift}), TShiftState{ssAlt});
    EXPECT_TRUE(TShiftState().Empty());
    EXPECT_EQ(TShiftState::FromBits(s.Bits()), s);
}

} // namespace
