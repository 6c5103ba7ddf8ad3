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

TEST(Drag, APressOnTheLoupeDragsItWhereverTheMouseGoes) {
    struct Case {
        Point Mouse;
        std::optional<Point> To;
    };
    // The mouse jumped past the edge of the loupe in one move while the button held it.
    const Case cases[] = {
        {{100, 100}, std::nullopt}, // the dead zone still holds
        {{500, 100}, Point{800, 300}},
        {{-300, -250}, Point{0, -50}},
        {{100, 200}, Point{400, 400}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DragTo({400, 300}, c.Mouse, 200, 200, true), c.To)
            << c.Mouse.X << "," << c.Mouse.Y;
    }
}

TEST(Drag, HalfPixelCentresTruncateTowardZero) {
    // 15.5 from the centre of an odd-sized loupe moves it.
    EXPECT_EQ(DragTo({400, 300}, {116, 100}, 201, 200), (Point{415, 300}));
    // Partly beyond the left screen edge the new left edge rounds up, not down.
    EXPECT_EQ(DragTo({-100, 0}, {50, 100}, 201, 200), (Point{-150, 0}));
    EXPECT_EQ(DragTo({-100, 0}, {151, 100}, 201, 200), (Point{-49, 0}));
}

TEST(Capture, OnlyThePartOnTheScreen) {
    struct Case {
        const char* Name;
        Rect Loupe;
        Rect Part;
    };
    const Rect screen{0, 0, 1024, 768};
    const Case cases[] = {
        {"inside", {412, 284, 612, 484}, {412, 284, 612, 484}},
        {"touching the corner", {0, 0, 200, 200}, {0, 0, 200, 200}},
        {"beyond the left edge", {-95, 284, 105, 484}, {0, 284, 105, 484}},
        {"beyond the right edge", {918, 284, 1118, 484}, {918, 284, 1024, 484}},
        {"beyond the top edge", {412, -95, 612, 105}, {412, 0, 612, 105}},
        {"beyond the bottom edge", {412, 662, 612, 862}, {412, 662, 612, 768}},
        {"beyond a corner", {918, 662, 1118, 862}, {918, 662, 1024, 768}},
        {"larger than the screen", {-500, -500, 2000, 2000}, {0, 0, 1024, 768}},
        {"wholly beyond", {1024, 0, 1224, 200}, {}},
        {"empty", {500, 500, 500, 500}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenPart(c.Loupe, screen), c.Part) << c.Name;
    }
    // A screen that does not start at (0, 0): monitors left of and above the main one.
    EXPECT_EQ(ScreenPart({-2000, -300, -1800, -100}, {-1920, -200, 1024, 768}),
              (Rect{-1920, -200, -1800, -100}));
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

TEST(KeyDown, ControlCCopiesAndIsNoHotKeyLetter) {
    EXPECT_EQ(DecideKeyDown('C', 'C', 'H', true, true), KeyAction::Copy);
    EXPECT_EQ(DecideKeyDown('C', 'M', 'C', false, true), KeyAction::Copy);
    EXPECT_EQ(DecideKeyDown('C', 'M', 'C', false, false), KeyAction::Hide);
    EXPECT_EQ(DecideKeyDown('H', 'M', 'H', false, true), KeyAction::Hide); // only C is a copy
}

TEST(Wheel, WholeNotchesAndTheRestCarried) {
    struct Case {
        int Remainder, Delta;
        WheelTurn Turn;
    };
    const Case cases[] = {
        {0, 120, {1, 0}},     {0, -120, {-1, 0}},
        {0, 360, {3, 0}},     {0, 40, {0, 40}},
        {80, 40, {1, 0}},     {80, 70, {1, 30}}, // a fine wheel
        {-80, -40, {-1, 0}},  {30, -40, {0, -10}},
        {-100, 120, {0, 20}}, {119, 2147483647, {17895698, 6}}, // no overflow of the carry
    };
    for (const Case& c : cases) {
        const WheelTurn t = TakeWheelNotches(c.Remainder, c.Delta);
        EXPECT_EQ(t.Notches, c.Turn.Notches) << c.Remainder << " + " << c.Delta;
        EXPECT_EQ(t.Remainder, c.Turn.Remainder) << c.Remainder << " + " << c.Delta;
    }
}

TEST(Wheel, HalfAZoomANotchWithinOneToEight) {
    EXPECT_EQ(ZoomAfterNotches(2.0f, 1), 2.5f);
    EXPECT_EQ(ZoomAfterNotches(2.0f, -2), 1.0f);
    EXPECT_EQ(ZoomAfterNotches(2.3f, 1), 2.8f);
    EXPECT_EQ(ZoomAfterNotches(7.8f, 1), 8.0f);
    EXPECT_EQ(ZoomAfterNotches(8.0f, 1), 8.0f);
    EXPECT_EQ(ZoomAfterNotches(1.2f, -1), 1.0f);
    EXPECT_EQ(ZoomAfterNotches(1.0f, -5), 1.0f);
    EXPECT_EQ(ZoomAfterNotches(2.0f, 1000000), 8.0f);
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
