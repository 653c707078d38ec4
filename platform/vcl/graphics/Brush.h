#pragma once
// The fill of a canvas: a colour, solid or clear.
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Persistent.h"
#include "platform/vcl/graphics/Colors.h"
#include "platform/win/Windows.h"

#include <cstddef>
#include <vector>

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

    // The GDI brush (NULL_BRUSH for bsClear), made on first use. The brush keeps the GDI brushes
    // of its last few colours until it goes, so that a canvas switching between bevel and face
    // colours does not make a new one at every switch.
    HBRUSH Handle();

    static constexpr std::size_t KeptColours = 4;

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    struct TKept {
        COLORREF Rgb;
        HBRUSH Handle;
    };

    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    HBRUSH FHandle = nullptr; // the brush for the current settings, once asked for
    std::vector<TKept> FKept; // solid brushes, the most recently used last
};
