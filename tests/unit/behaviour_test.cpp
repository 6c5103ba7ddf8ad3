#include "loupe/behaviour.h"

#include "unit/printers.h"

#include <gtest/gtest.h>

TEST(Drag, DeadZoneOfFifteenPixels) {
    struct Case {
        Point Mouse;
        std::optional<Point> To;
    };
    const Point loupe{400, 300};
    const Case cases[] = {
        {{100, 100}, std::nullopt},
        {{115, 115}, std::nullopt}, // exactly 15 on both axes stays
        {{85, 85}, std::nullopt},
        {{116, 100}, Point{416, 300}}, // one axis beyond moves both
        {{100, 84}, Point{400, 284}},
        {{150, 20}, Point{450, 220}},
        {{199, 199}, Point{499, 399}},
        // Reported from outside the loupe: not a drag.
        {{-300, -250}, std::nullopt},
        {{200, 100}, std::nullopt},
        {{100, 200}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DragTo(loupe, c.Mouse, 200, 200), c.To) << c.Mouse.X << "," << c.Mouse.Y;
    }
}

TEST(Drag, HalfPixelCentresTruncateTowardZero) {
    // 15.5 from the centre of an odd-sized loupe moves it.
    EXPECT_EQ(DragTo({400, 300}, {116, 100}, 201, 200), (Point{415, 300}));
    // Partly beyond the left screen edge the new left edge rounds up, not down.
    EXPECT_EQ(DragTo({-100, 0}, {50, 100}, 201, 200), (Point{-150, 0}));
    EXPECT_EQ(DragTo({-100, 0}, {151, 100}, 201, 200), (Point{-49, 0}));
}

TEST(KeyDown, ShowOnlyWhenRequestedHideOtherwise) {
    EXPECT_EQ(DecideKeyDown('M', 'M', 'H', true), KeyAction::Show);
    EXPECT_EQ(DecideKeyDown('M', 'M', 'H', false), KeyAction::None);
    EXPECT_EQ(DecideKeyDown('H', 'M', 'H', false), KeyAction::Hide);
    EXPECT_EQ(DecideKeyDown('H', 'M', 'H', true), KeyAction::Hide);
    EXPECT_EQ(DecideKeyDown(13, 'M', 'H', false), KeyAction::None);
    EXPECT_EQ(DecideKeyDown('K', 'K', 'K', true), KeyAction::Show);
    EXPECT_EQ(DecideKeyDown('K', 'K', 'K', false), KeyAction::Hide);
    EXPECT_EQ(DecideKeyDown(-56, -56, 'H', true), KeyAction::Show); // widened with its sign
}

TEST(ZoomLabel, OneDecimal) {
    EXPECT_EQ(ZoomLabel(2.0f), u"x2.0");
    EXPECT_EQ(ZoomLabel(2.3f), u"x2.3");
    EXPECT_EQ(ZoomLabel(1.0f), u"x1.0");
    EXPECT_EQ(ZoomLabel(8.0f), u"x8.0");
    EXPECT_EQ(ZoomLabel(7.95f), u"x7.9"); // 7.95f lies just below 7.95
}

TEST(Surfaces, OnlyForSensibleSizes) {
    EXPECT_TRUE(SurfacesFit(200, 200));
    EXPECT_TRUE(SurfacesFit(1, 1));
    EXPECT_TRUE(SurfacesFit(32767, 200));
    EXPECT_FALSE(SurfacesFit(0, 200));
    EXPECT_FALSE(SurfacesFit(200, -1));
    EXPECT_FALSE(SurfacesFit(32767, 32767));
}
