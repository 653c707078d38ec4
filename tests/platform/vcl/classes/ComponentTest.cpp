#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> FreedLog;

// Records its freeing and clears its reference to a component that goes.
class TProbe : public TComponent {
public:
    explicit TProbe(TComponent* owner, std::string name = "") : TComponent(owner) { SetName(name); }
    ~TProbe() override { FreedLog.push_back(Name()); }

    TComponent* Link = nullptr;
    int RemoveNotices = 0;
    int InsertNotices = 0;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove) {
            ++RemoveNotices;
            if (component == Link)
                Link = nullptr;
        } else {
            ++InsertNotices;
        }
    }
};

// A root whose fields hold its components of the same names.
class TProbeRoot : public TProbe {
public:
    using TProbe::TProbe;
    TProbe* Alpha = nullptr;
    TComponent* Beta = nullptr;
};

const bool Registered = TClassInfo::Register<TProbe, TComponent>("TProbe") &&
                        TClassInfo::Register<TProbeRoot, TProbe>("TProbeRoot")
                            .Field("Alpha", &TProbeRoot::Alpha)
                            .Field("Beta", &TProbeRoot::Beta);

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { FreedLog.clear(); }
};

TEST_F(ComponentTest, OwnerFreesItsTreeLastCreatedFirst) {
    auto* root = new TProbe(nullptr, "Root");
    auto* a = new TProbe(root, "A");
    new TProbe(a, "A1");
    new TProbe(a, "A2");
    new TProbe(root, "B");
    new TProbe(root, "C");
    ASSERT_EQ(root->ComponentCount(), 3);
    delete root;
    // Each component's own destructor body runs before it frees what it owns.
    EXPECT_EQ(FreedLog, (std::vector<std::string>{"Root", "C", "B", "A", "A2", "A1"}));
}

TEST_F(ComponentTest, FreedOnItsOwnLeavesItsOwner) {
    TProbe root(nullptr, "Root");
    auto* a = new TProbe(&root, "A");
    auto* b = new TProbe(&root, "B");
    auto* c = new TProbe(&root, "C");
    b->Free();
    ASSERT_EQ(root.ComponentCount(), 2);
    EXPECT_EQ(root.Components(0), a);
    EXPECT_EQ(root.Components(1), c);
    EXPECT_EQ(root.FindComponent("B"), nullptr);
    EXPECT_EQ(c->ComponentIndex(), 1);
}

TEST_F(ComponentTest, ReferencesAreClearedWhenTheTargetGoes) {
    // Freed on its own, and freed by the owner (a later sibling goes first).
    for (bool byOwner : {false, true}) {
        SCOPED_TRACE(byOwner ? "freed by the owner" : "freed on its own");
        auto* root = new TProbe(nullptr, "Root");
        auto* holder = new TProbe(root, "Holder");
        auto* menu = new TProbe(root, "Menu");
        holder->Link = menu;
        if (byOwner) {
            // The holder's destructor looks at its link while it goes: the later-created
            // target is freed first and the link must be clear by then.
            static int checks;
            checks = 0;
            struct TChecked : TProbe {
                using TProbe::TProbe;
                ~TChecked() override {
                    EXPECT_EQ(Link, nullptr);
                    ++checks;
                }
            };
            auto* checked = new TChecked(root, "Checked");
            checked->Link = new TProbe(root, "Late");
            delete root;
            EXPECT_EQ(checks, 1);
        } else {
            delete menu;
            EXPECT_EQ(holder->Link, nullptr);
            EXPECT_GE(holder->RemoveNotices, 1);
            delete root;
        }
    }
}

TEST_F(ComponentTest, FreeNotificationReachesComponentsOfOtherOwners) {
    TProbe formA(nullptr, "FormA");
    TProbe formB(nullptr, "FormB");
    auto* user = new TProbe(&formA, "User");
    auto* target = new TProbe(&formB, "Target");
    user->Link = target;
    target->FreeNotification(user);
    delete target;
    EXPECT_EQ(user->Link, nullptr);

    // The registration goes both ways: a user that goes first is not told about later frees.
    auto* target2 = new TProbe(&formB, "Target2");
    auto* user2 = new TProbe(&formA, "User2");
    target2->FreeNotification(user2);
    delete user2;
    delete target2; // would touch the freed user2 if it were still registered
}

TEST_F(ComponentTest, NamesAreIdentifiersUniqueInTheOwner) {
    TProbe root(nullptr, "Root");
    auto* a = new TProbe(&root, "Panel1");
    struct TCase {
        const char* Name;
        bool Valid;
    };
    const TCase cases[] = {
        {"Panel2", true},  {"_x", true},     {"A1_b", true}, {"", true},     {"1Panel", false},
        {"Pan el", false}, {"Pänel", false}, {"a-b", false}, {"a.b", false},
    };
    auto* b = new TProbe(&root);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Valid) {
            b->SetName(c.Name);
            EXPECT_EQ(b->Name(), c.Name);
        } else {
            try {
                b->SetName(c.Name);
                ADD_FAILURE() << "accepted";
            } catch (const EComponentError& e) {
                EXPECT_EQ(e.Message(),
                          std::string("'") + c.Name + "' is not a valid component name");
            }
        }
    }
    b->SetName("Other");
    try {
        b->SetName("PANEL1");
        ADD_FAILURE() << "duplicate accepted";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named PANEL1 already exists");
    }
    EXPECT_EQ(b->Name(), "Other");
    EXPECT_EQ(root.FindComponent("panel1"), a);
    a->SetName("panel1"); // its own name in another case is no clash
    EXPECT_EQ(a->Name(), "panel1");
    // Components without an owner may share names.
    TProbe loose1(nullptr, "Same");
    TProbe loose2(nullptr, "Same");
}

TEST_F(ComponentTest, ComponentsIndexOutOfRange) {
    TProbe root(nullptr, "Root");
    new TProbe(&root, "A");
    for (int index : {-1, 1}) {
        try {
            root.Components(index);
            ADD_FAILURE() << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

TEST_F(ComponentTest, InsertAndRemoveMoveBetweenOwners) {
    TProbe first(nullptr, "First");
    TProbe second(nullptr, "Second");
    auto* moving = new TProbe(&first, "Moving");
    new TProbe(&second, "Taken");
    second.InsertComponent(moving);
    EXPECT_EQ(moving->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.ComponentCount(), 2);

    // A name clash keeps the component where it was.
    auto* clash = new TProbe(&first, "Taken");
    EXPECT_THROW(second.InsertComponent(clash), EComponentError);
    EXPECT_EQ(clash->Owner(), &first);

    second.RemoveComponent(moving);
    EXPECT_EQ(moving->Owner(), nullptr);
    EXPECT_EQ(second.ComponentCount(), 1);
    delete moving;
    EXPECT_EQ(FreedLog, std::vector<std::string>{"Moving"});
}

TEST_F(ComponentTest, OwnerIsToldOfInsertAndRemove) {
    TProbe root(nullptr, "Root");
    auto* a = new TProbe(&root, "A");
    int before = a->InsertNotices;
    auto* b = new TProbe(&root, "B");
    EXPECT_EQ(root.InsertNotices, 2);
    EXPECT_EQ(a->InsertNotices, before + 1);
    delete b;
    EXPECT_EQ(root.RemoveNotices, 1);
    EXPECT_EQ(a->RemoveNotices, 1);
}

TEST_F(ComponentTest, FieldsFollowTheirComponent) {
    TProbeRoot root(nullptr, "Root");
    auto* alpha = new TProbe(&root, "Alpha");
    EXPECT_EQ(root.Alpha, alpha);
    alpha->SetName("Renamed");
    EXPECT_EQ(root.Alpha, nullptr);
    alpha->SetName("Alpha");
    EXPECT_EQ(root.Alpha, alpha);
    delete alpha;
    EXPECT_EQ(root.Alpha, nullptr);

    // A component of the wrong class cannot take a field's name.
    class TOther : public TComponent {
    public:
        using TComponent::TComponent;
    };
    auto* other = new TOther(&root);
    EXPECT_THROW(other->SetName("Alpha"), EComponentError);
    EXPECT_EQ(root.Alpha, nullptr);
    other->SetName("Beta"); // a TComponent field takes any component
    EXPECT_EQ(root.Beta, other);
}

// Like a panel with its own timer: the owner frees its sub-component itself, in its destructor,
// and calls its owner's handler from there.
class TPart : public TProbe {
public:
    TPart(TComponent* owner, std::string name) : TProbe(owner, std::move(name)) {
        FTimer = new TProbe(this, "Timer");
    }
    ~TPart() override {
        FTimer->Tag(); // still there: owned parts go after the destructor body
        delete FTimer;
        if (OnGone.Assigned())
            OnGone(this);
    }
    TNotifyEvent OnGone;

private:
    TProbe* FTimer;
};

std::vector<std::string> HandlerLog;

// A root that frees its components while it is still whole, as a form does.
class TWholeRoot : public TProbe {
public:
    using TProbe::TProbe;
    void PartGone(TObject* sender) {
        // Reaching this root's own members is safe only while the root is whole.
        TObject* self = this;
        HandlerLog.push_back(
            static_cast<TComponent*>(sender)->Name() +
            (dynamic_cast<TWholeRoot*>(self) ? ": root whole" : ": root torn down"));
    }

protected:
    void BeforeDestruction() override {
        TProbe::BeforeDestruction();
        DestroyComponents();
    }
};

TEST_F(ComponentTest, FreeLetsARootHandleItsPartsGoing) {
    HandlerLog.clear();
    auto* root = new TWholeRoot(nullptr, "Root");
    auto* part = new TPart(root, "Part");
    part->OnGone = TNotifyEvent::Bind(root, &TWholeRoot::PartGone);
    root->Free();
    EXPECT_EQ(HandlerLog, std::vector<std::string>{"Part: root whole"});
    EXPECT_EQ(FreedLog, (std::vector<std::string>{"Timer", "Part", "Root"}));
}

TEST_F(ComponentTest, ClassNamesComeFromTheRegistry) {
    TProbeRoot root(nullptr, "Root");
    EXPECT_EQ(root.ClassName(), "TProbeRoot");
    EXPECT_TRUE(root.InheritsFrom(TClassInfo::Of<TComponent>()));
    EXPECT_FALSE(TProbe(nullptr).InheritsFrom(TClassInfo::Of<TProbeRoot>()));
    // A class never registered is still named, after its C++ name.
    class TUnregistered : public TComponent {
    public:
        using TComponent::TComponent;
    };
    EXPECT_EQ(TUnregistered(nullptr).ClassType(), nullptr);
}

} // namespace
