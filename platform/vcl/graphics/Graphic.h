#pragma once
// A picture that can draw itself on a canvas.
#include "platform/vcl/classes/Persistent.h"
#include "platform/vcl/classes/Types.h"

class TCanvas;

class TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;
    // Draws the whole graphic into r of canvas, stretched to r's size.
    virtual void Draw(TCanvas* canvas, const TRect& r) = 0;
};
