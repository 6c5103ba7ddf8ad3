#include "tray/menu_layout.h"

#include "unit/printers.h"

#include <gtest/gtest.h>

TEST(MenuLayout, ItemSizes) {
    struct Case {
        int32_t TextCx, TextCy;
        ItemSize Expected;
    };
    const Case cases[] = {
        {30, 13, {130, 40}}, // below 24 pixels high: 40
        {30, 24, {130, 40}},
        {30, 30, {130, 46}},
        {0, 0, {100, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeasureTextItem(c.TextCx, c.TextCy), c.Expected) << c.TextCx << "x" << c.TextCy;
    }
    EXPECT_EQ(SeparatorSize, (ItemSize{50, 16}));
}

TEST(MenuLayout, PositionsWithinAnItem) {
    const Rect item{10, 100, 210, 140};
    EXPECT_EQ(IconColumn(item), (Rect{10, 100, 50, 140}));
    EXPECT_EQ(IconOrigin(item), (Point{13, 108}));
    EXPECT_EQ(TextOrigin(item), (Point{70, 108}));
}

TEST(MenuLayout, SeparatorLineAtMidHeight) {
    const Line line = SeparatorLine({0, 100, 200, 116});
    EXPECT_EQ(line.From, (Point{50, 108}));
    EXPECT_EQ(line.To, (Point{190, 108}));
    EXPECT_EQ(SeparatorLine({0, 100, 200, 117}).From.Y, 108); // integer division
}

TEST(MenuClose, ButtonsAndKeysAreTheUsersActionsMovesAreNot) {
    struct Case {
        uint32_t Message;
        bool Action;
    };
    const Case cases[] = {
        {0x0201, true},  // WM_LBUTTONDOWN
        {0x0202, true},  // WM_LBUTTONUP
        {0x0204, true},  // WM_RBUTTONDOWN
        {0x020A, true},  // WM_MOUSEWHEEL
        {0x00A1, true},  // WM_NCLBUTTONDOWN
        {0x0100, true},  // WM_KEYDOWN
        {0x0104, true},  // WM_SYSKEYDOWN
        {0x0102, true},  // WM_CHAR
        {0x0200, false}, // WM_MOUSEMOVE
        {0x00A0, false}, // WM_NCMOUSEMOVE
        {0x001F, false}, // WM_CANCELMODE
        {0x0113, false}, // WM_TIMER
        {0x000F, false}, // WM_PAINT
        {0x0000, false}, // WM_NULL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMenuAction(c.Message), c.Action) << std::hex << c.Message;
    }
}

// A menu that closed by itself opens once more; one the user closed or chose from does not.
TEST(MenuClose, OnlyAMenuThatClosedByItselfOpensAgain) {
    constexpr uint32_t Show = 106, Separator = 123;
    struct Case {
        const char* Name;
        MenuClosing Closing;
        bool ByItself;
    };
    const Case cases[] = {
        {"nothing reached it", {0, true, false, false}, true},
        {"a button or a key reached it", {0, true, true, false}, false},
        {"another program came to the front", {0, true, false, true}, false},
        {"its loop could not be watched", {0, false, false, false}, false},
        // A choice by touch, pen or an accessibility tool passes no button or key through
        // the loop; the chosen command is answer enough.
        {"a command chosen without a button or a key", {Show, true, false, false}, false},
        {"the separator chosen without a button or a key", {Separator, true, false, false}, false},
        {"a command chosen with the mouse", {Show, true, true, false}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClosedByItself(c.Closing), c.ByItself) << c.Name;
    }
}
