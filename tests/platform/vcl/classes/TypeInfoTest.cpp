/*
 * Reads the registered class descriptions and checks the three uses made of them: listing and
 * finding published properties, creating components from a class name, and deciding whether a
 * property's value needs to be stored. The sample classes form a chain in which TFancyGadget
 * extends TGadget, so inherited, added and republished properties can be told apart.
 */
#include "tests/support/TestClasses.h"

#include "platform/vcl/classes/TypeInfo.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of Properties(), which the tests compare as well as the names.
std::vector<std::string> PropertyNames(const TClassInfo* info) {
    std::vector<std::string> names;
    for (const TPropInfo* p : info->Properties())
        names.emplace_back(p->Name);
    return names;
}

TEST(TypeInfoTest, DerivedClassesInheritAddAndRepublishInOrder) {
    const std::vector<std::string> gadget = {"Name",        "Tag",    "Left",    "Width", "Visible",
                                             "ParentColor", "Color",  "Caption", "Look",  "Lines",
                                             "Buddy",       "OnPoke", "Data",    "Shape"};
    EXPECT_EQ(PropertyNames(TClassInfo::Of<TGadget>()), gadget);
    // A derived class lists its parent's properties first. Level is declared in the base but
    // published in the derived class, so it comes at the end with the new ones.
    std::vector<std::string> fancy = gadget;
    fancy.push_back("Sparkle");
    fancy.push_back("Level");
    EXPECT_EQ(PropertyNames(TClassInfo::Of<TFancyGadget>()), fancy);

    // The base keeps its declared property unpublished.
    EXPECT_EQ(TClassInfo::Of<TGadget>()->FindProperty("Level"), nullptr);
    const TPropInfo* level = TClassInfo::Of<TFancyGadget>()->FindProperty("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Default, 5);

    // Lookups are case-insensitive and reach the base's names and the registry.
    EXPECT_NE(TClassInfo::Of<TFancyGadget>()->FindProperty("WIDTH"), nullptr);
    EXPECT_EQ(TClassInfo::FindByName("tfancygadget"), TClassInfo::Of<TFancyGadget>());
    EXPECT_EQ(TClassInfo::Of<TFancyGadget>()->Parent(), TClassInfo::Of<TGadget>());
    EXPECT_TRUE(TClassInfo::Of<TFancyGadget>()->InheritsFrom(TClassInfo::Of<TComponent>()));
    EXPECT_FALSE(TClassInfo::Of<TGadget>()->InheritsFrom(TClassInfo::Of<TFancyGadget>()));
}

TEST(TypeInfoTest, FactoriesCreateComponentsWithTheirOwner) {
    TComponent owner(nullptr);
    TComponent* made = TClassInfo::FindByName("TFancyGadget")->Create(&owner);
    // The cast proves that the factory built the derived class and not just some component.
    ASSERT_NE(dynamic_cast<TFancyGadget*>(made), nullptr);
    EXPECT_EQ(made->Owner(), &owner);
    EXPECT_EQ(made->ClassName(), "TFancyGadget");
    // A persistent that is no component has no factory.
    EXPECT_FALSE(TClassInfo::Of<TLook>()->CanCreate());
    // Without a factory, Create returns null instead of throwing.
    EXPECT_EQ(TClassInfo::Of<TLook>()->Create(&owner), nullptr);
}

TEST(TypeInfoTest, StoredRules) {
    TGadget g(nullptr);
    const TClassInfo* info = g.ClassType();
    // The result of FindProperty is used unchecked, so each name passed in must be one the class
    // publishes; an unknown name yields null.
    auto stored = [&](const char* name) { return info->FindProperty(name)->IsStored(g); };
    // Fresh: every default holds.
    for (const char* name : {"Name", "Tag", "Left", "Width", "Visible", "ParentColor", "Color",
                             "Caption", "Lines", "Buddy", "OnPoke", "Data", "Shape"})
        EXPECT_FALSE(stored(name)) << name;
    g.SetName("G");
    EXPECT_FALSE(stored("Name")) << "the name stands in the object line";
    g.SetWidth(101);
    EXPECT_TRUE(stored("Width"));
    g.Visible = false;
    EXPECT_TRUE(stored("Visible"));
    // Color is stored only when ParentColor is False, and then only when not the default.
    g.ParentColor = false;
    EXPECT_FALSE(stored("Color"));
    g.SetColor(clRed);
    EXPECT_TRUE(stored("Color"));
    // The colour is still red here, so ParentColor alone decides that it is left out.
    g.ParentColor = true;
    EXPECT_FALSE(stored("Color"));
    g.Caption = "x";
    g.Lines()->Add("line");
    g.Data = {1};
    EXPECT_TRUE(stored("Caption"));
    EXPECT_TRUE(stored("Lines"));
    EXPECT_TRUE(stored("Data"));
    // A property without a default is always written.
    EXPECT_TRUE(TClassInfo::Of<TLook>()->FindProperty("Size")->IsStored(*g.Look()));
}

} // namespace
