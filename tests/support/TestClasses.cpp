/*
 * Implements a small component tree and registers its classes, properties, handlers and fields by
 * name, so that tests can stream and inspect them. Setters, load hooks and handlers append to one
 * shared log, whose order shows what ran and when. The registration at the end runs during static
 * initialisation and ties the property names to these accessors.
 */
#include "tests/support/TestClasses.h"

#include "platform/vcl/classes/TypeInfo.h"

std::vector<std::string>& TestLog() {
    static std::vector<std::string> log;
    return log;
}

TGadget::TGadget(TComponent* owner) : TComponent(owner) {}

// Width 13 throws before the field or the log is touched, so the old width survives. Other values
// are logged even when unchanged, e.g. "Width 50 loading" while csLoading is set.
void TGadget::SetWidth(short width) {
    if (width == 13)
        throw EOutOfResources("Nicht genügend Timer verfügbar");
    FWidth = width;
    TestLog().push_back("Width " + std::to_string(width) +
                        (ComponentState().Contains(csLoading) ? " loading" : ""));
}

void TGadget::SetBuddy(TGadget* buddy) {
    FBuddy = buddy;
    // Asks the buddy to report its destruction here, so that Notification can drop the pointer
    // before it dangles.
    if (buddy)
        buddy->FreeNotification(this);
}

void TGadget::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Compares with the current buddy, so the removal of an earlier one changes nothing.
    if (operation == opRemove && component == FBuddy)
        FBuddy = nullptr;
}

void TGadget::SetParentComponent(TComponent* parent) {
    // Null or a parent that is not a TGadget leaves this gadget parentless; GetChildren then lists
    // it under the root.
    FParent = dynamic_cast<TGadget*>(parent);
}

void TGadget::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    // Walks what the root owns, not what this gadget owns, because parentage is separate from
    // ownership. If the root owns A without a parent and B inside A, the root reports A and A
    // reports B.
    for (int i = 0; i < root->ComponentCount(); ++i) {
        auto* gadget = dynamic_cast<TGadget*>(root->Components(i));
        TComponent* parent = gadget ? gadget->FParent : nullptr;
        if (parent == this || (this == root && !parent && root->Components(i) != this))
            proc(root->Components(i));
    }
}

void TGadget::Loaded() {
    TComponent::Loaded();
    TestLog().push_back("Loaded " + Name());
}

void TTestForm::GadgetPoke(TObject* sender) {
    TestLog().push_back("Poke " + static_cast<TComponent*>(sender)->Name());
}

// The sender is a TLook, which has no component name to log.
void TTestForm::LookChanged(TObject*) {
    TestLog().push_back("LookChanged");
}

namespace {

// The && chain registers base classes before those derived from them. Defaults repeat the members'
// initial values.
const bool Registered =
    TClassInfo::Register<TLook, TPersistent>("TLook")
        .Enumeration("Mood", {"mdCalm", "mdHappy", "mdAngry"}, &TLook::Mood, &TLook::SetMood)
        .Default(mdCalm)
        .Integer("Size", &TLook::Size, &TLook::SetSize)
        .Color("Tint", &TLook::Tint, &TLook::SetTint)
        .Default(clBlack)
        .Set("Traits", {"trBold", "trQuick", "trShy"}, &TLook::Traits, &TLook::SetTraits)
        .Default(TTraits{})
        .Event("OnChange", &TLook::OnChange, &TLook::OnChange) &&
    TClassInfo::Register<TGadget, TComponent>("TGadget")
        .Integer("Left", &TGadget::Left, &TGadget::Left)
        .Default(0)
        .Integer("Width", &TGadget::Width, &TGadget::SetWidth)
        .Default(100)
        .Boolean("Visible", &TGadget::Visible, &TGadget::Visible)
        .Default(true)
        .Boolean("ParentColor", &TGadget::ParentColor, &TGadget::ParentColor)
        .Default(true)
        .Color("Color", &TGadget::Color, &TGadget::SetColor)
        .Default(clBtnFace)
        .StoredWhen([](TGadget& g) { return !g.ParentColor; })
        .String("Caption", &TGadget::Caption, &TGadget::Caption)
        .Object("Look", &TGadget::Look)
        .StringList("Lines", &TGadget::Lines)
        .Component("Buddy", &TGadget::Buddy, &TGadget::SetBuddy)
        .Event("OnPoke", &TGadget::OnPoke, &TGadget::OnPoke)
        .Binary("Data", &TGadget::Data, &TGadget::Data)
        .Integer("Shape", &TGadget::Shape, &TGadget::Shape)
        .Default(0)
        .Names({{"shNone", 0}, {"shSquare", -2}})
        .Integer("Level", &TGadget::Level, &TGadget::Level)
        .NotPublished() &&
    TClassInfo::Register<TFancyGadget, TGadget>("TFancyGadget")
        .Boolean("Sparkle", &TFancyGadget::Sparkle, &TFancyGadget::Sparkle)
        .Default(false)
        .Publish("Level")
        .Default(5) &&
    TClassInfo::Register<TTestForm, TGadget>("TTestForm")
        .Method("GadgetPoke", &TTestForm::GadgetPoke)
        .Method("LookChanged", &TTestForm::LookChanged)
        .Method("KeyHandler", &TTestForm::KeyHandler)
        .Field("Gadget1", &TTestForm::Gadget1)
        .Field("Gadget2", &TTestForm::Gadget2);

} // namespace
