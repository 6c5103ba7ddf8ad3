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

TEST(MenuClose, OnlyAMenuThatNoInputReachedCountsAsClosedByOthers) {
    struct Case {
        uint32_t OpenedAt, LastInputAt;
        bool Untouched;
    };
    const Case cases[] = {
        {1000, 990, true},       // the press that opened it came before
        {1000, 1000, true},      // in the same millisecond
        {1000, 1001, false},     // a click, a key or a move since
        {5, 0xFFFFFFF0u, true},  // the tick count wrapped after the press
        {0xFFFFFFF0u, 5, false}, // and after the opening
        {0xFFFFFFF0u, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClosedBeforeAnyInput(c.OpenedAt, c.LastInputAt), c.Untouched)
            << c.OpenedAt << " " << c.LastInputAt;
    }
}
