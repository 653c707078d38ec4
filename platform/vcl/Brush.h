#pragma once
// The fill of a canvas: a colour, solid or clear.
#include "platform/vcl/Colors.h"
#include "platform/vcl/Events.h"
#include "platform/vcl/Persistent.h"
#include "platform/win/Windows.h"

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TPersistent {
public:
    TBrush() = default;
    ~TBrush() override;

    void Assign(TPersistent* source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);

    // The GDI brush (NULL_BRUSH for bsClear), made on first use.
    HBRUSH Handle();

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    void ReleaseHandle();

    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    HBRUSH FHandle = nullptr;
    bool FOwnsHandle = false;
};
