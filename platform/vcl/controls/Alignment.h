#pragma once
// Horizontal alignment of a control's text, and the DrawText flag for each.
#include "platform/win/Windows.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

inline UINT AlignmentFlag(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return DT_RIGHT;
    case taCenter:
        return DT_CENTER;
    case taLeftJustify:
        break;
    }
    return DT_LEFT;
}
