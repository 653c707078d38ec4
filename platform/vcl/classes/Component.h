#pragma once
// Components: named objects owned by another component, which frees them with itself.
#include "platform/vcl/classes/Persistent.h"
#include "platform/vcl/classes/Sets.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum TComponentStateValue { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateValue>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    // Inserts the new component into owner's list (owner may be nullptr).
    explicit TComponent(TComponent* owner);
    // Frees the owned components, last created first; tells every component that holds a
    // reference to this one (the owner's components and those that asked through
    // FreeNotification); then leaves the owner.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }

    const std::string& Name() const { return FName; }
    // Empty, or an identifier (letter or "_", then letters, digits, "_"), unique among the
    // owner's components regardless of case. A bad name raises EComponentError.
    virtual void SetName(const std::string& name);

    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // The owned component of index i, in order of insertion; out of range raises EListError.
    TComponent* Components(int index) const;
    // The owned component of that name (case-insensitive), or nullptr.
    TComponent* FindComponent(std::string_view name) const;
    int ComponentIndex() const;

    // Takes component into this one's list; a component owned elsewhere leaves that owner first.
    void InsertComponent(TComponent* component);
    // Releases component from this one's list without freeing it.
    void RemoveComponent(TComponent* component);
    // Frees all owned components, last created first.
    void DestroyComponents();

    // Asks to be told (Notification with opRemove) when component is freed, also when it is not
    // owned by this component's owner.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    TComponentState ComponentState() const { return FComponentState; }
    void SetComponentState(TComponentStateValue value, bool on);

    // Called on every component after a form file was read into their root, in creation order,
    // with the properties set. The base clears csLoading.
    virtual void Loaded();

    // Form-file hooks for the control layer. The reader calls SetParentComponent with the
    // enclosing object of the file; the writer asks each component for its children. The base
    // has no parent; its children are, for the root, its owned components without a parent.
    virtual void SetParentComponent(TComponent* parent);
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool HasParent() const { return false; }
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);

protected:
    // Tells this component that component was inserted or is about to go. Overrides clear their
    // references to a component that goes and call the base, which passes the notice on to the
    // owned components.
    virtual void Notification(TComponent* component, TOperation operation);
    // Sets csDestroying; called when freeing begins.
    virtual void Destroying();
    void BeforeDestruction() override;

private:
    void SetReference(bool enable);
    void RemoveNotifications();

    TComponent* FOwner = nullptr;
    std::string FName;
    int FTag = 0;
    std::vector<TComponent*> FComponents; // owned; freed by this component
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
};
