// The tray menu's owner-drawn items, their sizes and positions, and whether a closed menu opens
// again, free of Windows.
#pragma once

#include "base/geometry_types.h"

#include <cstdint>

struct ItemSize {
    int32_t Width;
    int32_t Height;

    friend bool operator==(ItemSize a, ItemSize b) {
        return a.Width == b.Width && a.Height == b.Height;
    }
};

// A text item: its text's extent plus 100 pixels wide, at least 24 + 16 pixels high.
ItemSize MeasureTextItem(int32_t textCx, int32_t textCy);
// The separator, and any item without a record.
constexpr ItemSize SeparatorSize{50, 16};

// The grey column at the item's left edge that holds its icon.
Rect IconColumn(const Rect& item);
Point IconOrigin(const Rect& item);
Point TextOrigin(const Rect& item);

struct Line {
    Point From;
    Point To; // not drawn itself
};
// The separator's grey line, across the item at mid-height, 10 pixels short of its right edge.
Line SeparatorLine(const Rect& item);

constexpr int32_t MenuIconSize = 24;

// Whether a message that a tracked menu's loop takes is the user acting on the menu: a
// button or a key. Moves are not: the window system makes them up itself, for one when the
// menu opens under the pointer.
bool IsMenuAction(uint32_t message);

// How a tracked tray menu closed.
struct MenuClosing {
    uint32_t Chosen = 0;       // the id of the item chosen in it; 0 when none was
    bool Watched = false;      // the watch on the menu's loop was in place
    bool ActedOn = false;      // a button or a key reached its loop (IsMenuAction)
    bool OtherInFront = false; // another program's window came to the front
};

// True when the menu closed by itself, as the notification area's late focus change closes
// it: nothing was chosen, nothing reached it and nothing took its place.
bool ClosedByItself(const MenuClosing& closing);
