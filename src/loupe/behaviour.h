// The loupe window's decisions, free of Windows: dragging, keys, labels, surface sizes.
#pragma once

#include "base/geometry_types.h"

#include <cstdint>
#include <optional>
#include <string>

// Where the loupe's top-left corner goes when the mouse moves to mouse (window
// coordinates), or nothing while the mouse stays within 15 pixels of the centre on both axes
// or lies outside the loupe. While a press on the loupe holds the mouse (held), a move
// outside it still drags it: the mouse outran the loupe.
std::optional<Point> DragTo(Point loupe, Point mouse, int32_t loupeCx, int32_t loupeCy,
                            bool held = false);

// The part of the loupe's area (screen coordinates) that the screen can give: the loupe may
// stand partly, or wholly, beyond it. Empty (zero width or height) when nothing is on screen.
Rect ScreenPart(const Rect& loupe, const Rect& screen);

enum class KeyAction {
    None,
    Show,
    Hide,
    Copy,            // Ctrl + C
    CopyColour,      // Ctrl + Shift + C
    Save,            // Ctrl + S
    ToggleInvert,    // Ctrl + I
    TogglePixelMode, // Ctrl + G
    ToggleLive,      // Ctrl + L
    Mark,            // Ctrl + M
    CopySize,        // Ctrl + Shift + M
    ToggleEnlarged,  // Space, Enter
    Move,            // the arrows: Step pixels, 10 with Shift
    ZoomIn,          // + on the main keyboard or the number pad
    ZoomOut,         // - likewise
};

struct KeyModifiers {
    bool Control = false;
    bool Shift = false;
};

struct KeyDecision {
    KeyAction Action = KeyAction::None;
    Point Step; // for Move
};

// A key-down reaching the loupe. Ctrl + letter combinations are never hot-key letters; the
// show key only shows when the hot key asked for it; the loupe's own non-letter keys come
// before the hide key, which a hand-edited file could set to one of them. A key held down
// repeats its key-downs (repeat): that moves and zooms on, but switches nothing back and
// forth and saves nothing twice.
KeyDecision DecideKeyDown(int32_t key, int16_t showKey, int16_t hideKey, bool showPending,
                          KeyModifiers modifiers = {}, bool repeat = false);

// The modifiers a key-down message (flags: its lParam) is decided with. The hot-key hook
// posts its requests with flags 0, which no key-down from the keyboard carries (its repeat
// count is at least 1); those are decided without the modifiers held on this thread, since
// the key was typed elsewhere: AltGr + C in another program holds Ctrl down, and must not
// read as Ctrl + C in the loupe.
KeyModifiers ModifiersForKeyDown(int64_t flags, KeyModifiers held);

// Keys that the dialog manager would take for itself (Enter as OK, the arrows to move
// between controls) but that the loupe handles. Esc is not among them: it ends the program.
bool LoupeWantsDialogKey(int32_t key);

// Where the loupe's centre goes for an arrow key: one step, kept inside bounds (the
// monitor area that the mouse pointer can reach; right and bottom exclusive).
Point StepCentre(Point centre, Point step, const Rect& bounds);

// The mouse wheel while the loupe is enlarging: whole notches of 120 change the zoom, and
// what is left of a finer wheel's deltas waits for the next one.
constexpr int WheelDeltaPerNotch = 120;
struct WheelTurn {
    int Notches = 0;   // away from the user positive
    int Remainder = 0; // carried to the next wheel message
};
WheelTurn TakeWheelNotches(int remainder, int delta);

// The zoom after notches of the wheel: 0.5 a notch, kept within the options dialog's 1 to 8.
float ZoomAfterNotches(float zoom, int notches);

// "x2.0" for a zoom of 2.
std::u16string ZoomLabel(float zoom);

// Whether the paint waits for the compositor's next frame between hiding the loupe and
// capturing the screen: only where the desktop is composed (the answer to that question came,
// and said so) and a wait for a frame can be had (flushAvailable).
bool WaitForComposedFrame(bool flushAvailable, bool compositionAnswered, bool compositionEnabled);

// The DPI a measurement is scaled by: the monitor's own where it gave one, else the system's,
// else 96, which scales nothing.
uint32_t ChooseDpi(std::optional<uint32_t> monitorDpi, uint32_t systemDpi);

// Whether pixel surfaces of this size are worth making. Sizes from a hand-edited settings
// file can be empty, negative or absurdly large; the loupe then paints without them.
bool SurfacesFit(int32_t cx, int32_t cy);
