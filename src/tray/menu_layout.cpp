/*
 * Computes the tray menu's geometry from fixed pixel offsets, and judges from the messages a menu
 * received and the way it ended whether it closed without the user.
 */
#include "tray/menu_layout.h"

#include <algorithm>

// The 16 is 8 pixels above and 8 below, matching the Top + 8 of both origins; a text of 80 x 16
// gives an item of 180 x 40.
ItemSize MeasureTextItem(int32_t textCx, int32_t textCy) {
    return {textCx + 100, std::max(textCy, int32_t{24}) + 16};
}

Rect IconColumn(const Rect& item) {
    return {item.Left, item.Top, item.Left + 40, item.Bottom};
}

Point IconOrigin(const Rect& item) {
    return {item.Left + 3, item.Top + 8};
}

Point TextOrigin(const Rect& item) {
    return {item.Left + 60, item.Top + 8};
}

Line SeparatorLine(const Rect& item) {
    const int32_t middle = item.Top + (item.Bottom - item.Top) / 2;
    return {{item.Left + 50, middle}, {item.Right - 10, middle}};
}

bool IsMenuAction(uint32_t message) {
    // Message numbers, spelled here to keep this file free of Windows.
    constexpr uint32_t KeyFirst = 0x0100, KeyLast = 0x0109; // WM_KEYDOWN .. WM_UNICHAR
    // Starts just past WM_MOUSEMOVE (0x0200), as the next range starts just past WM_NCMOUSEMOVE
    // (0x00A0); this keeps moves out.
    constexpr uint32_t ButtonFirst = 0x0201,
                       ButtonLast = 0x020E; // WM_LBUTTONDOWN .. WM_MOUSEHWHEEL
    constexpr uint32_t NcButtonFirst = 0x00A1,
                       NcButtonLast = 0x00AD; // WM_NCLBUTTONDOWN .. WM_NCXBUTTONDBLCLK
    return (message >= KeyFirst && message <= KeyLast) ||
           (message >= ButtonFirst && message <= ButtonLast) ||
           (message >= NcButtonFirst && message <= NcButtonLast);
}

bool ClosedByItself(const MenuClosing& closing) {
    // Without the watch, ActedOn stays false whatever the user did, so it counts only when Watched
    // is set.
    return closing.Chosen == 0 && closing.Watched && !closing.ActedOn && !closing.OtherInFront;
}
