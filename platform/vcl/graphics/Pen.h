/*
 * Declares a pen that owns its GDI object: the settings are plain values, and the handle is
 * derived from them on request.
 */
#pragma once
// The lines of a canvas: colour, width and style.
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Persistent.h"
#include "platform/vcl/graphics/Colors.h"
#include "platform/win/Windows.h"

enum TPenStyle { psSolid, psClear };

class TPen : public TPersistent {
public:
    TPen() = default;
    ~TPen() override;

    void Assign(TPersistent* source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);

    HPEN Handle();

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    void ReleaseHandle();

    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    // Null until Handle is called and again after each change. The pen deletes it, so callers must
    // neither delete it nor keep it across a change.
    HPEN FHandle = nullptr;
};
