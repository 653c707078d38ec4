#pragma once
// A label that draws its caption with a drop shadow: the same text one or more times in a shadow
// colour, displaced by a few pixels in one of eight directions, then the caption on top.
#include "platform/vcl/controls/Label.h"

#include <cstdint>

enum TShadowDir : std::uint8_t {
    tdNone,
    tdUp,
    tdUpRight,
    tdRight,
    tdDownRight,
    tdDown,
    tdDownLeft,
    tdLeft,
    tdUpLeft
};

// tsSolid: a copy at every distance from Offset down to 1 (an extruded shadow); tsPlain: one copy
// at distance Offset.
enum TShadowStyle : std::uint8_t { tsSolid, tsPlain };

// The shadow's settings; every change of one raises OnChange.
class TShadow : public TPersistent {
public:
    TShadowDir Direction() const { return FDirection; }
    std::int16_t Offset() const { return FOffset; }
    TShadowStyle Style() const { return FStyle; }
    TColor EnabledColor() const { return FEnabledColor; }
    TColor DisabledColor() const { return FDisabledColor; }

    void SetDirection(TShadowDir direction);
    void SetOffset(std::int16_t offset);
    void SetStyle(TShadowStyle style);
    void SetEnabledColor(TColor color);
    void SetDisabledColor(TColor color);

    // Takes the other's five settings through the setters, in order; OnChange is not copied.
    void CopyFrom(TShadow* other);

    TNotifyEvent& OnChange() { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = handler; }

protected:
    void Changed();

private:
    friend class TDSLabel; // sets its defaults without notice

    TShadowDir FDirection = tdNone;
    std::int16_t FOffset = 0;
    TShadowStyle FStyle = tsSolid;
    TColor FEnabledColor = clBlack;
    TColor FDisabledColor = clBlack;
    TNotifyEvent FOnChange;
};

class TDSLabel : public TLabel {
public:
    explicit TDSLabel(TComponent* owner);
    ~TDSLabel() override;

    TShadow* Shadow() const { return FShadow; }
    // Takes the given object's settings (the label keeps its own object) and repaints; a null
    // object is ignored.
    void SetShadow(TShadow* shadow);
    // The label's handler of its shadow's OnChange: repaints.
    void StyleChanged(TObject* sender);

protected:
    void Paint() override;
    // Draws the shadow copies and the caption into rect; only Paint calls it. The label's
    // automatic sizing goes on measuring with the base label's routine.
    void DoDrawText(TRect& rect, WORD flags);

private:
    TShadow* FShadow = nullptr;
};
