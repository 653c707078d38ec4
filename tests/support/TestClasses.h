#pragma once
// A small component hierarchy that uses every kind of published property, for the tests of
// class information, form files and property text.
#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/StringList.h"
#include "platform/vcl/graphics/Colors.h"

#include <memory>
#include <string>
#include <vector>

enum TMood { mdCalm, mdHappy, mdAngry };
enum TTrait { trBold, trQuick, trShy };
using TTraits = TSet<TTrait>;

// A nested settings object with setters that notify, like a shadow or a font.
class TLook : public TPersistent {
public:
    TMood Mood() const { return FMood; }
    void SetMood(TMood mood) { Change(FMood, mood); }
    short Size() const { return FSize; }
    void SetSize(short size) { Change(FSize, size); }
    TColor Tint() const { return FTint; }
    void SetTint(TColor tint) { Change(FTint, tint); }
    TTraits Traits() const { return FTraits; }
    void SetTraits(TTraits traits) { Change(FTraits, traits); }

    TNotifyEvent OnChange;

private:
    template <typename V> void Change(V& field, V value) {
        if (field == value)
            return;
        field = value;
        if (OnChange.Assigned())
            OnChange(this);
    }
    TMood FMood = mdCalm;
    short FSize = 0;
    TColor FTint = clBlack;
    TTraits FTraits;
};

// Every event of the tests' components is logged here: "Loaded Gadget1", "Width 50 loading".
std::vector<std::string>& TestLog();

class TGadget : public TComponent {
public:
    explicit TGadget(TComponent* owner);

    int Left = 0;
    short Width() const { return FWidth; }
    // 13 stands for a value the system cannot provide: the setter fails as a timer would.
    void SetWidth(short width);
    bool Visible = true;
    bool ParentColor = true;
    TColor Color() const { return FColor; }
    void SetColor(TColor color) {
        FColor = color;
        ParentColor = false;
    }
    std::string Caption;
    TLook* Look() const { return FLook.get(); }
    TStringList* Lines() const { return FLines.get(); }
    TGadget* Buddy() const { return FBuddy; }
    void SetBuddy(TGadget* buddy);
    TNotifyEvent OnPoke;
    std::vector<std::uint8_t> Data;
    int Shape = 0; // written by name where it has one, like a cursor
    int Level = 5; // declared by TGadget, published only by TFancyGadget

    TGadget* Parent() const { return FParent; }
    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override { return FParent; }
    bool HasParent() const override { return FParent != nullptr; }
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    short FWidth = 100;
    TColor FColor = clBtnFace;
    std::unique_ptr<TLook> FLook = std::make_unique<TLook>();
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
    TGadget* FBuddy = nullptr;
    TGadget* FParent = nullptr;
};

class TFancyGadget : public TGadget {
public:
    using TGadget::TGadget;
    bool Sparkle = false;
};

// A form-like root with handler methods and component fields.
class TTestForm : public TGadget {
public:
    using TGadget::TGadget;
    TGadget* Gadget1 = nullptr;
    TGadget* Gadget2 = nullptr;
    void GadgetPoke(TObject* sender);
    void LookChanged(TObject* sender);
    void KeyHandler(TObject*, unsigned short&, TShiftState) {}
};
