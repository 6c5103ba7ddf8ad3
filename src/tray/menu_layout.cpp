#include "tray/menu_layout.h"

#include <algorithm>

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

bool ClosedBeforeAnyInput(uint32_t openedAt, uint32_t lastInputAt) {
    // The difference as a signed count, so that a wrap of the tick count between the two
    // still compares right.
    return static_cast<int32_t>(lastInputAt - openedAt) <= 0;
}
