/*
 * Lays the colours out in rows of Columns cells and keeps one selected index, -1 for none. Clicks
 * and arrow keys both go through Select, which checks the index, repaints and, when asked to
 * notify, calls OnSelect. Painting and hit testing share CellRect, so a click lands on the swatch
 * that is drawn there.
 */
#include "platform/vcl/forms/colordialog/SwatchGrid.h"

#include "platform/vcl/forms/colordialog/Layout.h"
#include "platform/vcl/forms/colordialog/Painting.h"

namespace colordialog {

TSwatchGrid::TSwatchGrid(TComponent* owner, std::vector<TColor> colors)
    : TCustomControl(owner), FColors(std::move(colors)) {
    FColor = clBtnFace;
    FBrush->SetColor(FColor);
    FTabStop = true;
    FControlStyle.Include(csOpaque);
    FControlStyle.Exclude(csClickEvents);
    // Rounds up so that a part-filled last row gets its full height: with eight columns, 17
    // colours give (17 + 7) / 8 = 3 rows.
    int rows = (int(FColors.size()) + Columns - 1) / Columns;
    SetBounds(0, 0, GridWidth, rows * CellHeight);
}

// Selecting the current swatch again still notifies, so an arrow at the grid's edge reports the
// same index once more. Clearing with -1 does not call OnSelect.
void TSwatchGrid::Select(int index, bool notify) {
    if (index < -1 || index >= int(FColors.size()))
        return;
    FSelected = index;
    Invalidate();
    if (notify && index >= 0 && OnSelect)
        OnSelect(index);
}

void TSwatchGrid::SetColorAt(int index, TColor color) {
    // A bad index throws std::out_of_range here, whereas Select ignores it.
    FColors.at(std::size_t(index)) = color;
    Invalidate();
}

TRect TSwatchGrid::CellRect(int index) {
    return Bounds((index % Columns) * CellWidth, (index / Columns) * CellHeight, CellWidth,
                  CellHeight);
}

TRect TSwatchGrid::SwatchRect(int index) {
    TRect r = CellRect(index);
    InflateRect(&r, -SwatchInset, -SwatchInset);
    return r;
}

void TSwatchGrid::Paint() {
    HDC dc = Canvas()->Handle();
    if (!dc)
        return;
    Fill(dc, ClientRect(), clBtnFace);
    for (int i = 0; i < int(FColors.size()); ++i) {
        TRect swatch = SwatchRect(i);
        Frame(dc, swatch, clBlack);
        TRect inner = swatch;
        InflateRect(&inner, -1, -1);
        Fill(dc, inner, FColors[std::size_t(i)]);
        if (i == FSelected) {
            // Two nested one-pixel frames make a mark two pixels thick, one pixel in from the
            // cell's edge.
            TRect mark = CellRect(i);
            InflateRect(&mark, -1, -1);
            Frame(dc, mark, clBlack);
            InflateRect(&mark, -1, -1);
            Frame(dc, mark, clBlack);
        }
    }
    if (Focused()) {
        // With nothing selected the focus shows on the first cell, the one the first arrow key
        // selects.
        TRect f = FSelected >= 0 ? CellRect(FSelected) : CellRect(0);
        DrawFocusRect(dc, &f);
    }
}

void TSwatchGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    for (int i = 0; i < int(FColors.size()); ++i) {
        TRect cell = CellRect(i);
        if (PtInRect(&cell, Point(x, y))) {
            SetFocus();
            Select(i, true);
            return;
        }
    }
}

void TSwatchGrid::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    int count = int(FColors.size());
    int i = FSelected < 0 ? 0 : FSelected;
    int next = i;
    switch (key) {
    case VK_LEFT:
        next = i % Columns > 0 ? i - 1 : i;
        break;
    case VK_RIGHT:
        // The first test stops at the end of a row, the second at the last swatch of a short row.
        next = i % Columns < Columns - 1 && i + 1 < count ? i + 1 : i;
        break;
    case VK_UP:
        next = i >= Columns ? i - Columns : i;
        break;
    case VK_DOWN:
        // With 12 swatches, Down from 5 would reach 13, so the selection stays at 5.
        next = i + Columns < count ? i + Columns : i;
        break;
    default:
        return;
    }
    key = 0;
    if (FSelected < 0)
        next = 0; // the first arrow selects the first swatch
    Select(next, true);
}

void TSwatchGrid::DoEnter() {
    Invalidate();
    TCustomControl::DoEnter();
}

void TSwatchGrid::DoExit() {
    Invalidate();
    TCustomControl::DoExit();
}

} // namespace colordialog
