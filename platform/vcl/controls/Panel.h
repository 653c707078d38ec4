#pragma once
// A grey 3-D panel: an outer and an inner bevel, a border between them, a face in Color and a
// caption centred in Font. Other controls lie on it.
#include "platform/vcl/controls/Alignment.h"
#include "platform/vcl/controls/BorderStyle.h"
#include "platform/vcl/controls/CustomControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

// Draws width frames of one pixel inside r, each top and left in topColor and bottom and right
// in bottomColor (the top-right and bottom-left corners take bottomColor), and shrinks r by
// them.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width);

class TCustomPanel : public TCustomControl {
public:
    // Width 185, height 41, a raised outer bevel of width 1, no inner bevel, no border, the
    // caption centred, colour clBtnFace; opaque, so that invalidating it erases nothing.
    explicit TCustomPanel(TComponent* owner);
    ~TCustomPanel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int width);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool Locked() const { return FLocked; }
    void SetLocked(bool locked) { FLocked = locked; }
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool ctl3D);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool parentCtl3D);

protected:
    void CreateParams(TCreateParams& params) override;
    // Bevels, border, face and caption; the face and caption alone when the paint reaches no
    // further than the face (a new caption asks for the face alone), since the bevels and the
    // border would be clipped away. The clip holds all the window system adds, as when a
    // sibling that covered a bevel goes, so such a bevel is drawn. The panel's Font is handed to
    // its Canvas first, so that a derived class measuring text on the Canvas later measures it
    // in the panel's font.
    void Paint() override;
    // A new caption repaints the face inside the bevels and the border, where the text lies.
    void TextChanged() override;

private:
    void RecreateForStyle();
    // The client rectangle inside the bevels and the border: the face.
    TRect FaceRect() const;
    // Whether this paint's clip lies inside the face: nothing outside it can change.
    bool PaintsFaceAlone(const TRect& face) const;

    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    bool FLocked = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
};

// The panel with its properties published for form files.
class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};
