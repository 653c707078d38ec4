#include "platform/vcl/classes/Component.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/Identifiers.h"
#include "platform/vcl/classes/TypeInfo.h"

#include <algorithm>

namespace {

bool IsIdentifier(std::string_view name) {
    if (name.empty())
        return false;
    auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!letter(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

const TFieldInfo* OwnerField(TComponent* owner, std::string_view name) {
    if (!owner || name.empty())
        return nullptr;
    const TClassInfo* info = owner->ClassType();
    return info ? info->FindField(name) : nullptr;
}

void Erase(std::vector<TComponent*>& list, TComponent* component) {
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

} // namespace

TComponent::TComponent(TComponent* owner) {
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    RemoveNotifications();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
    Destroying();
}

void TComponent::Destroying() {
    FComponentState.Include(csDestroying);
}

void TComponent::RemoveNotifications() {
    // Taken out first: a notified component may ask to be removed while this list is walked.
    std::vector<TComponent*> notifies = std::move(FFreeNotifies);
    FFreeNotifies.clear();
    for (TComponent* c : notifies) {
        Erase(c->FFreeNotifies, this);
        c->Notification(this, opRemove);
    }
}

void TComponent::SetName(const std::string& name) {
    if (name == FName)
        return;
    if (!name.empty() && !IsIdentifier(name))
        throw EComponentError("'%s' is not a valid component name", {name});
    if (FOwner && !name.empty()) {
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this)
            throw EComponentError("A component named %s already exists", {name});
        const TFieldInfo* field = OwnerField(FOwner, name);
        if (field && !field->Accepts(this))
            throw EComponentError("The field %s of %s cannot hold a %s",
                                  {name, FOwner->ClassName(), ClassName()});
    }
    SetReference(false);
    FName = name;
    SetReference(true);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (%d)", {index});
    return FComponents[std::size_t(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameName(c->FName, name))
            return c;
    return nullptr;
}

int TComponent::ComponentIndex() const {
    if (!FOwner)
        return -1;
    auto& list = FOwner->FComponents;
    auto found = std::find(list.begin(), list.end(), this);
    return found == list.end() ? -1 : int(found - list.begin());
}

void TComponent::InsertComponent(TComponent* component) {
    assert(component && component != this && "a component cannot own itself");
    if (component->FOwner == this)
        return;
    if (!component->FName.empty()) {
        if (FindComponent(component->FName))
            throw EComponentError("A component named %s already exists", {component->FName});
        const TFieldInfo* field = OwnerField(this, component->FName);
        if (field && !field->Accepts(component))
            throw EComponentError("The field %s of %s cannot hold a %s",
                                  {component->FName, ClassName(), component->ClassName()});
    }
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    component->SetReference(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->FOwner != this)
        return;
    Notification(component, opRemove);
    component->SetReference(false);
    Erase(FComponents, component);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // The component leaves this owner, with notice to the rest, only once its own parts
        // are gone: what it does while going (a last OnDone) still finds it where it was, in
        // its owner's fields too.
        last->Free();
    }
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    // Both ways, so that whichever goes first leaves the other's list.
    if (std::find(component->FFreeNotifies.begin(), component->FFreeNotifies.end(), this) ==
        component->FFreeNotifies.end())
        component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component)
        return;
    Erase(FFreeNotifies, component);
    Erase(component->FFreeNotifies, this);
}

void TComponent::SetComponentState(TComponentStateValue value, bool on) {
    if (on)
        FComponentState.Include(value);
    else
        FComponentState.Exclude(value);
}

void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    if (root != this)
        return;
    for (TComponent* c : FComponents)
        if (!c->HasParent())
            proc(c);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // A copy: a notified component may free or insert others.
    std::vector<TComponent*> components = FComponents;
    for (TComponent* c : components)
        if (c != component &&
            std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
            c->Notification(component, operation);
}

void TComponent::SetReference(bool enable) {
    const TFieldInfo* field = OwnerField(FOwner, FName);
    if (!field)
        return;
    if (enable)
        field->Set(*FOwner, this);
    else if (field->Get(*FOwner) == this)
        field->Set(*FOwner, nullptr);
}
