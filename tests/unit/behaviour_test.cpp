/*
 * Checks, mostly in tables of cases, the decisions behind the loupe's behaviour: where a drag or
 * an arrow key puts it, what a key or a wheel turn does, which part of the screen is captured, and
 * how zoom and DPI are chosen. The tests pass in positions, sizes, modifiers and system answers as
 * plain arguments, so they open no window and share no state. What must last between events
 * travels through results, as the wheel's remainder does. A key-down takes two steps:
 * ModifiersForKeyDown settles which modifiers count, then DecideKeyDown picks the action. A failed
 * EXPECT does not end its test, so the text streamed after it has to tell which row failed.
 */
#include "loupe/behaviour.h"

#include "unit/printers.h"

#include <gtest/gtest.h>

// The offset is the mouse's distance from the loupe's centre, (100, 100) at this size. Once either
// axis exceeds 15, the whole offset is added on both axes, without taking the 15 off: the mouse at
// (150, 20) is (50, -80) away, so (400, 300) becomes (450, 220).
TEST(Drag, DeadZoneOfFifteenPixels) {
    struct Case {
        Point Mouse;
        // Empty when the loupe stays put, which keeps "no drag" apart from a drag to some
        // position.
        std::optional<Point> To;
    };
    // The loupe's top left corner on the screen, while the mouse positions below count from that
    // corner.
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
        // The fifth argument is left at its default here, so a mouse outside the loupe is refused.
        // The far edges are exclusive: 199 is still inside a width of 200, and 200 is not.
        EXPECT_EQ(DragTo(loupe, c.Mouse, 200, 200), c.To) << c.Mouse.X << "," << c.Mouse.Y;
    }
}

// The fifth argument, true, lifts the limit to the loupe's own area, so the same point (-300,
// -250) that is refused without it now counts. Its offset from the centre is (-400, -350), which
// takes (400, 300) to (0, -50).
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
    // If the bounds check still applied here, a fast move would leave the loupe behind although
    // the button still holds it.
    for (const Case& c : cases) {
        EXPECT_EQ(DragTo({400, 300}, c.Mouse, 200, 200, true), c.To)
            << c.Mouse.X << "," << c.Mouse.Y;
    }
}

// An odd width of 201 puts the centre at 100.5. The half has to survive until the dead zone is
// tested: 116 - 100.5 = 15.5 is beyond 15, whereas a centre rounded up to 101 would give exactly
// 15 and no move. Only the final position is truncated, 415.5 to 415.
TEST(Drag, HalfPixelCentresTruncateTowardZero) {
    // 15.5 from the centre of an odd-sized loupe moves it.
    EXPECT_EQ(DragTo({400, 300}, {116, 100}, 201, 200), (Point{415, 300}));
    // Partly beyond the left screen edge the new left edge rounds up, not down.
    EXPECT_EQ(DragTo({-100, 0}, {50, 100}, 201, 200), (Point{-150, 0}));
    // The offset is 50.5, and -100 + 50.5 = -49.5 becomes -49; rounding down would give -50.
    EXPECT_EQ(DragTo({-100, 0}, {151, 100}, 201, 200), (Point{-49, 0}));
}

// The part is the overlap of the two rectangles, in screen coordinates. A loupe from -95 to 105
// keeps 0 to 105, so the captured part can be narrower than the loupe.
TEST(Capture, OnlyThePartOnTheScreen) {
    struct Case {
        const char* Name;
        Rect Loupe;
        Rect Part;
    };
    // Right and bottom are exclusive, so a loupe whose left edge is at 1024 shares no pixel with
    // this screen.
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
    // Where nothing overlaps, the result must equal a default Rect, not an empty one that keeps
    // its position: the empty loupe at (500, 500) also gives {}.
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenPart(c.Loupe, screen), c.Part) << c.Name;
    }
    // A screen that does not start at (0, 0): monitors left of and above the main one.
    EXPECT_EQ(ScreenPart({-2000, -300, -1800, -100}, {-1920, -200, 1024, 768}),
              (Rect{-1920, -200, -1800, -100}));
}

TEST(KeyDown, EachKeyAndCombination) {
    // The first flag is Ctrl and the second Shift.
    constexpr KeyModifiers plain{}, ctrl{true, false}, shift{false, true}, ctrlShift{true, true};
    struct Case {
        const char* Name;
        // Wider than the 16-bit keys it is compared with, so both sides must widen with their
        // sign: -56 matches -56, while an unsigned widening of the show key would make it 65480
        // and never match.
        int32_t Key;
        int16_t ShowKey, HideKey;
        // True while a request to show the loupe waits. Without it the show key is just a letter
        // typed in the loupe and does nothing.
        bool Pending;
        KeyModifiers Modifiers;
        KeyAction Action;
        // Pixels to move on each axis, 1 for an arrow alone and 10 with Shift.
        Point Step;
    };
    const Case cases[] = {
        {"show key, requested", 'M', 'M', 'H', true, plain, KeyAction::Show, {}},
        {"show key typed in the loupe", 'M', 'M', 'H', false, plain, KeyAction::None, {}},
        {"hide key", 'H', 'M', 'H', false, plain, KeyAction::Hide, {}},
        {"hide key while a show waits", 'H', 'M', 'H', true, plain, KeyAction::Hide, {}},
        {"one key for both, requested", 'K', 'K', 'K', true, plain, KeyAction::Show, {}},
        {"one key for both, typed", 'K', 'K', 'K', false, plain, KeyAction::Hide, {}},
        {"code widened with its sign", -56, -56, 'H', true, plain, KeyAction::Show, {}},
        {"Ctrl + C", 'C', 'C', 'H', true, ctrl, KeyAction::Copy, {}},
        {"Ctrl + C, C the hide key", 'C', 'M', 'C', false, ctrl, KeyAction::Copy, {}},
        {"C alone, the hide key", 'C', 'M', 'C', false, plain, KeyAction::Hide, {}},
        // With Shift the colour under the pointer, not the picture.
        {"Ctrl + Shift + C", 'C', 'M', 'H', false, ctrlShift, KeyAction::CopyColour, {}},
        {"Ctrl + Shift + C, C the hide key",
         'C',
         'M',
         'C',
         false,
         ctrlShift,
         KeyAction::CopyColour,
         {}},
        {"Shift + C, C the hide key", 'C', 'M', 'C', false, shift, KeyAction::Hide, {}},
        {"Ctrl + G", 'G', 'M', 'H', false, ctrl, KeyAction::TogglePixelMode, {}},
        {"Ctrl + G, G the show key", 'G', 'G', 'H', true, ctrl, KeyAction::TogglePixelMode, {}},
        {"Ctrl + Shift + G", 'G', 'M', 'H', false, ctrlShift, KeyAction::TogglePixelMode, {}},
        {"G alone, the hide key", 'G', 'M', 'G', false, plain, KeyAction::Hide, {}},
        {"Ctrl + L", 'L', 'M', 'H', false, ctrl, KeyAction::ToggleLive, {}},
        {"Ctrl + L, L the show key", 'L', 'L', 'H', true, ctrl, KeyAction::ToggleLive, {}},
        {"Ctrl + Shift + L", 'L', 'M', 'H', false, ctrlShift, KeyAction::ToggleLive, {}},
        {"L alone, the hide key", 'L', 'M', 'L', false, plain, KeyAction::Hide, {}},
        {"L alone", 'L', 'M', 'H', false, plain, KeyAction::None, {}},
        // M is the show key's default letter: with Ctrl it marks, never shows.
        {"Ctrl + M, M the show key", 'M', 'M', 'H', true, ctrl, KeyAction::Mark, {}},
        {"Ctrl + Shift + M", 'M', 'M', 'H', true, ctrlShift, KeyAction::CopySize, {}},
        {"M alone, the show key", 'M', 'M', 'H', true, plain, KeyAction::Show, {}},
        {"M alone, the hide key", 'M', 'G', 'M', false, plain, KeyAction::Hide, {}},
        {"Ctrl + S, S the show key", 'S', 'S', 'H', true, ctrl, KeyAction::Save, {}},
        {"Ctrl + I, I the hide key", 'I', 'M', 'I', false, ctrl, KeyAction::ToggleInvert, {}},
        {"Ctrl + another letter", 'H', 'M', 'H', false, ctrl, KeyAction::Hide, {}},
        {"S alone", 'S', 'M', 'H', false, plain, KeyAction::None, {}},
        {"Space", 0x20, 'M', 'H', false, plain, KeyAction::ToggleEnlarged, {}},
        {"Enter", 0x0D, 'M', 'H', false, plain, KeyAction::ToggleEnlarged, {}},
        {"Space, a hand-edited hide key",
         0x20,
         'M',
         0x20,
         false,
         plain,
         KeyAction::ToggleEnlarged,
         {}},
        {"Left", 0x25, 'M', 'H', false, plain, KeyAction::Move, {-1, 0}},
        {"Up", 0x26, 'M', 'H', false, plain, KeyAction::Move, {0, -1}},
        {"Right", 0x27, 'M', 'H', false, plain, KeyAction::Move, {1, 0}},
        {"Down", 0x28, 'M', 'H', false, plain, KeyAction::Move, {0, 1}},
        {"Shift + Left", 0x25, 'M', 'H', false, shift, KeyAction::Move, {-10, 0}},
        {"Shift + Down", 0x28, 'M', 'H', false, shift, KeyAction::Move, {0, 10}},
        {"Ctrl + Right", 0x27, 'M', 'H', false, ctrl, KeyAction::None, {}},
        {"+ on the main keyboard", 0xBB, 'M', 'H', false, plain, KeyAction::ZoomIn, {}},
        {"+ on the main keyboard with Shift", 0xBB, 'M', 'H', false, shift, KeyAction::ZoomIn, {}},
        {"+ on the number pad", 0x6B, 'M', 'H', false, plain, KeyAction::ZoomIn, {}},
        {"- on the main keyboard", 0xBD, 'M', 'H', false, plain, KeyAction::ZoomOut, {}},
        {"- on the number pad", 0x6D, 'M', 'H', false, plain, KeyAction::ZoomOut, {}},
        {"Esc: the dialog's own", 0x1B, 'M', 'H', false, plain, KeyAction::None, {}},
        {"Tab", 0x09, 'M', 'H', false, plain, KeyAction::None, {}},
    };
    for (const Case& c : cases) {
        const KeyDecision d = DecideKeyDown(c.Key, c.ShowKey, c.HideKey, c.Pending, c.Modifiers);
        EXPECT_EQ(d.Action, c.Action) << c.Name;
        // Compared on every row, so an action other than Move must leave the step at its default.
        EXPECT_EQ(d.Step, c.Step) << c.Name;
    }
}

// Holding a key sends repeated key-downs. If a toggle acted on each of them, a held Space would
// flip the size back and forth, and a held Ctrl + S would save again and again. Moving, zooming
// and hiding may repeat.
TEST(KeyDown, AHeldKeyMovesAndZoomsOnButSwitchesNothingBack) {
    constexpr KeyModifiers plain{}, ctrl{true, false}, ctrlShift{true, true};
    struct Case {
        int32_t Key;
        KeyModifiers Modifiers;
        KeyAction Repeated;
    };
    const Case cases[] = {
        {0x20, plain, KeyAction::None},    {0x0D, plain, KeyAction::None},
        {'I', ctrl, KeyAction::None},      {'S', ctrl, KeyAction::None},
        {'C', ctrl, KeyAction::None},      {'C', ctrlShift, KeyAction::None},
        {'G', ctrl, KeyAction::None},      {'L', ctrl, KeyAction::None},
        {'M', ctrl, KeyAction::None},      {'M', ctrlShift, KeyAction::None},
        {0x27, plain, KeyAction::Move},    {0x6B, plain, KeyAction::ZoomIn},
        {0xBD, plain, KeyAction::ZoomOut}, {'H', plain, KeyAction::Hide},
    };
    // Each key is decided twice, differing only in the last argument, the repeat flag. The second
    // call shows that the key does have an action, so None in the first comes from the repeat and
    // not from an unassigned key.
    for (const Case& c : cases) {
        EXPECT_EQ(DecideKeyDown(c.Key, 'M', 'H', false, c.Modifiers, true).Action, c.Repeated)
            << c.Key;
        EXPECT_NE(DecideKeyDown(c.Key, 'M', 'H', false, c.Modifiers, false).Action, KeyAction::None)
            << c.Key;
    }
}

// A hot key typed in another program reaches the loupe as a posted key-down (flags 0) while
// that program's modifiers are still down: AltGr holds Ctrl, and AltGr + C must not copy.
TEST(KeyDown, AHotKeyRequestIsDecidedWithoutTheModifiersHeldElsewhere) {
    constexpr KeyModifiers plain{}, ctrl{true, false}, ctrlShift{true, true};
    // These flags are all that tells a forwarded hot key from a typed one.
    constexpr int64_t Posted = 0, Typed = 1; // a key-down from the keyboard: repeat count 1
    struct Case {
        const char* Name;
        int64_t Flags;
        // What the keyboard reports as down at that moment, whichever program the keys were meant
        // for.
        KeyModifiers Held;
        int32_t Key;
        int16_t ShowKey, HideKey;
        bool Pending;
        KeyAction Action;
    };
    const Case cases[] = {
        {"AltGr + C elsewhere, C the hide key", Posted, ctrl, 'C', 'M', 'C', false,
         KeyAction::Hide},
        {"AltGr + S elsewhere, S the show key", Posted, ctrl, 'S', 'S', 'H', true, KeyAction::Show},
        {"AltGr + I elsewhere, I the hide key", Posted, ctrlShift, 'I', 'M', 'I', false,
         KeyAction::Hide},
        {"AltGr + Shift + C elsewhere, C the hide key", Posted, ctrlShift, 'C', 'M', 'C', false,
         KeyAction::Hide},
        {"AltGr + G elsewhere, G the hide key", Posted, ctrl, 'G', 'M', 'G', false,
         KeyAction::Hide},
        {"AltGr + L elsewhere, L the hide key", Posted, ctrl, 'L', 'M', 'L', false,
         KeyAction::Hide},
        {"Ctrl + Shift + C typed in the loupe", Typed, ctrlShift, 'C', 'M', 'C', false,
         KeyAction::CopyColour},
        {"Ctrl + C typed in the loupe", Typed, ctrl, 'C', 'M', 'C', false, KeyAction::Copy},
        {"Shift + Left typed in the loupe", Typed, ctrlShift, 0x25, 'M', 'H', false,
         KeyAction::None},
        {"C typed in the loupe", Typed, plain, 'C', 'M', 'C', false, KeyAction::Hide},
    };
    for (const Case& c : cases) {
        // The order matters: handing c.Held straight to DecideKeyDown would turn the first row, a
        // posted C with Ctrl down, into Copy instead of Hide.
        const KeyModifiers modifiers = ModifiersForKeyDown(c.Flags, c.Held);
        EXPECT_EQ(DecideKeyDown(c.Key, c.ShowKey, c.HideKey, c.Pending, modifiers).Action, c.Action)
            << c.Name;
    }
}

// A dialog normally uses Enter for its default button and the arrows to move the focus, so these
// keys must be claimed or DecideKeyDown would not get to see them.
TEST(KeyDown, TheDialogManagerLeavesEnterAndTheArrowsToTheLoupe) {
    for (const int32_t key : {0x0D, 0x25, 0x26, 0x27, 0x28}) {
        EXPECT_TRUE(LoupeWantsDialogKey(key)) << key;
    }
    // The letter is written as int32_t because a braced list in a range-for needs elements of one
    // type.
    for (const int32_t key : {0x1B, 0x09, 0x20, int32_t{'H'}}) {
        EXPECT_FALSE(LoupeWantsDialogKey(key)) << key; // Esc still ends the program
    }
}

// The step is added first and the sum is then brought into the bounds: (1020, 765) plus (10, 10)
// is (1030, 775), which becomes (1023, 767). The sum needs more than 32 bits, or 2147483647 + 10
// would wrap to a negative number and land on the left edge.
TEST(KeyMove, TheCentreStaysWithinTheBounds) {
    // One rectangle around two monitors, the second to the left of the main one, hence the
    // negative left edge.
    const Rect screen{-800, 0, 1024, 768};
    struct Case {
        Point Centre, Step, After;
    };
    const Case cases[] = {
        {{100, 100}, {1, 0}, {101, 100}},      {{100, 100}, {0, -10}, {100, 90}},
        {{-795, 5}, {-10, -10}, {-800, 0}},    // stops at the left monitor's edges
        {{1020, 765}, {10, 10}, {1023, 767}},  // the last pixel, right and bottom exclusive
        {{-1, 300}, {1, 0}, {0, 300}},         // across the border between the monitors
        {{5000, -5000}, {1, 1}, {1023, 0}},    // a centre beyond the bounds comes back
        {{2147483647, 0}, {10, 0}, {1023, 0}}, // no overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepCentre(c.Centre, c.Step, screen), c.After)
            << c.Centre.X << "," << c.Centre.Y << " + " << c.Step.X << "," << c.Step.Y;
    }
    // An empty rectangle has no last pixel to stop at, so the step is dropped as well and the
    // centre comes back unchanged.
    EXPECT_EQ(StepCentre({5, 5}, {1, 0}, Rect{}), (Point{5, 5})); // no bounds: stays
}

// A notch is 120 units. The carried remainder and the new delta are added and divided with
// truncation toward zero, so the rest keeps the sum's sign: 80 + 70 = 150 gives one notch and 30
// left. Turning back uses up the carry first: -100 + 120 leaves 20 and no notch. The caller has to
// pass the returned remainder in with the next delta.
TEST(Wheel, WholeNotchesAndTheRestCarried) {
    struct Case {
        int Remainder, Delta;
        WheelTurn Turn;
    };
    // In the last row the sum is 2147483766, beyond a 32-bit int; 17895698 notches take 2147483760
    // of it and leave 6.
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
    // The zoom is not snapped to halves: 2.3 goes to 2.8, not to 2.5. EXPECT_EQ compares floats
    // exactly, so the result has to be the very float 2.8f.
    EXPECT_EQ(ZoomAfterNotches(2.3f, 1), 2.8f);
    EXPECT_EQ(ZoomAfterNotches(7.8f, 1), 8.0f);
    EXPECT_EQ(ZoomAfterNotches(8.0f, 1), 8.0f);
    EXPECT_EQ(ZoomAfterNotches(1.2f, -1), 1.0f);
    EXPECT_EQ(ZoomAfterNotches(1.0f, -5), 1.0f);
    EXPECT_EQ(ZoomAfterNotches(2.0f, 1000000), 8.0f);
}

TEST(ZoomLabel, OneDecimal) {
    EXPECT_EQ(ZoomLabel(2.0f), u"x2.0");
    // 2.3f lies just below 2.3, so cutting off the digits would give x2.2; the label has to round
    // to the nearest tenth.
    EXPECT_EQ(ZoomLabel(2.3f), u"x2.3");
    EXPECT_EQ(ZoomLabel(1.0f), u"x1.0");
    EXPECT_EQ(ZoomLabel(8.0f), u"x8.0");
    EXPECT_EQ(ZoomLabel(7.95f), u"x7.9"); // 7.95f lies just below 7.95
}

// Both sides must be positive, and the area is limited as well as the sides: 32767 by 200 is about
// 6.5 million pixels and passes, while 32767 by 32767 is over a thousand million and does not.
TEST(Surfaces, OnlyForSensibleSizes) {
    EXPECT_TRUE(SurfacesFit(200, 200));
    EXPECT_TRUE(SurfacesFit(1, 1));
    EXPECT_TRUE(SurfacesFit(32767, 200));
    EXPECT_FALSE(SurfacesFit(0, 200));
    EXPECT_FALSE(SurfacesFit(200, -1));
    EXPECT_FALSE(SurfacesFit(32767, 32767));
}

// With desktop composition a capture right after the hide may read the compositor's last
// frame, which still holds the loupe; without it the screen is the capture's at once.
TEST(Capture, WaitsForAComposedFrameOnlyOnAComposedDesktop) {
    struct Case {
        const char* Name;
        bool FlushAvailable, Answered, Enabled;
        bool Waits;
    };
    // Waiting needs all three flags. In the row where the question failed, Enabled is true on
    // purpose: a value from a failed query must not count.
    const Case cases[] = {
        {"Windows 8 and later, Windows 7 with Aero", true, true, true, true},
        {"Windows 7 without Aero", true, true, false, false},
        {"the question failed", true, false, true, false},
        {"no dwmapi, or no DwmFlush in it", false, true, true, false},
        {"Wine: no composition", true, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaitForComposedFrame(c.FlushAvailable, c.Answered, c.Enabled), c.Waits) << c.Name;
    }
}

// A measurement is scaled by the monitor's own DPI where the system gives one (Windows 8.1 on),
// by the system's elsewhere, and by nothing where neither answers.
TEST(Measuring, TheDpiTheSizeIsScaledBy) {
    // The monitor's value wins even when it is the smaller one, 96 against 120. A zero counts as
    // no answer, like an empty optional, and passes the choice on to the system's value. If that
    // is zero too, the result is 96, the Windows DPI for 100 %, which leaves sizes unscaled.
    EXPECT_EQ(ChooseDpi(144u, 96), 144u);
    EXPECT_EQ(ChooseDpi(96u, 120), 96u);
    EXPECT_EQ(ChooseDpi(std::nullopt, 120), 120u);
    EXPECT_EQ(ChooseDpi(0u, 120), 120u);
    EXPECT_EQ(ChooseDpi(std::nullopt, 0), 96u);
}
