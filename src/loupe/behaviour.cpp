/*
 * Decides what the loupe does with mouse moves, keys, wheel turns and sizes, in functions that
 * work from their arguments alone and keep no state. A key press goes through DecideKeyDown, which
 * gets its action from KeyMeaning and then drops the repeats that action must not have. What has
 * to last from one call to the next, such as the wheel's remainder, goes back to the caller, who
 * passes it in again. Positions and zoom are brought into range here, with sums in 64 bits or
 * double so that extreme input cannot overflow.
 */
#include "loupe/behaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double DeadZone = 15;
// 8192 x 8192: far beyond any screen, and still a size the smoothing handles in a blink.
constexpr int64_t MaxSurfacePixels = int64_t{1} << 26;

} // namespace

std::optional<Point> DragTo(Point loupe, Point mouse, int32_t loupeCx, int32_t loupeCy, bool held) {
    // Only moves inside the loupe drag it; one reported from elsewhere (while a menu holds
    // the mouse, say) is not the user moving the loupe.
    const bool outside = mouse.X < 0 || mouse.Y < 0 || mouse.X >= loupeCx || mouse.Y >= loupeCy;
    if (outside && !held) {
        return std::nullopt;
    }
    const double dx = mouse.X - loupeCx * 0.5;
    const double dy = mouse.Y - loupeCy * 0.5;
    // Both axes must lie within the zone for the loupe to rest: an offset of 15 by 0 leaves it, 16
    // by 0 moves it.
    if (std::fabs(dx) <= DeadZone && std::fabs(dy) <= DeadZone) {
        return std::nullopt;
    }
    // Shifts the loupe by the mouse's offset from its centre: at X 500 and 200 wide, a mouse at
    // 130 gives 530.
    return Point{Trunc(static_cast<int64_t>(loupe.X) + mouse.X - loupeCx * 0.5),
                 Trunc(static_cast<int64_t>(loupe.Y) + mouse.Y - loupeCy * 0.5)};
}

Rect ScreenPart(const Rect& loupe, const Rect& screen) {
    Rect part{std::max(loupe.Left, screen.Left), std::max(loupe.Top, screen.Top),
              std::min(loupe.Right, screen.Right), std::min(loupe.Bottom, screen.Bottom)};
    // Rectangles that miss each other or only touch give an inverted or flat part; callers get an
    // empty one instead.
    if (part.Right <= part.Left || part.Bottom <= part.Top) {
        return {};
    }
    return part;
}

namespace {

// Virtual-key codes, spelled here to keep this file free of Windows.
constexpr int32_t KeyReturn = 0x0D, KeySpace = 0x20, KeyLeft = 0x25, KeyUp = 0x26, KeyRight = 0x27,
                  KeyDown = 0x28, KeyAdd = 0x6B, KeySubtract = 0x6D, KeyOemPlus = 0xBB,
                  KeyOemMinus = 0xBD;
constexpr int32_t ShiftStep = 10;

KeyDecision Only(KeyAction action) {
    return {action, {}};
}

std::optional<Point> ArrowDirection(int32_t key) {
    switch (key) {
    case KeyLeft:
        return Point{-1, 0};
    case KeyRight:
        return Point{1, 0};
    case KeyUp:
        return Point{0, -1};
    case KeyDown:
        return Point{0, 1};
    default:
        return std::nullopt;
    }
}

// The order of the checks settles conflicts. Control combinations come first, and one not listed
// falls through, so Control with plus still zooms. The show key beats the fixed keys, but only
// while a show is pending; the hide key comes last, so a hide key set to Space toggles the size
// instead.
KeyDecision KeyMeaning(int32_t key, int16_t showKey, int16_t hideKey, bool showPending,
                       KeyModifiers modifiers) {
    if (modifiers.Control) {
        switch (key) {
        case 'C':
            return Only(modifiers.Shift ? KeyAction::CopyColour : KeyAction::Copy);
        case 'S':
            return Only(KeyAction::Save);
        case 'I':
            return Only(KeyAction::ToggleInvert);
        case 'G':
            return Only(KeyAction::TogglePixelMode);
        case 'L':
            return Only(KeyAction::ToggleLive);
        case 'M':
            return Only(modifiers.Shift ? KeyAction::CopySize : KeyAction::Mark);
        default:
            break;
        }
    }
    if (key == showKey && showPending) {
        return Only(KeyAction::Show);
    }
    switch (key) {
    case KeySpace:
    case KeyReturn:
        return Only(KeyAction::ToggleEnlarged);
    case KeyAdd:
    case KeyOemPlus:
        return Only(KeyAction::ZoomIn);
    case KeySubtract:
    case KeyOemMinus:
        return Only(KeyAction::ZoomOut);
    default:
        break;
    }
    if (const auto direction = ArrowDirection(key)) {
        if (modifiers.Control) {
            return {}; // kept free
        }
        const int32_t by = modifiers.Shift ? ShiftStep : 1;
        return {KeyAction::Move, Point{direction->X * by, direction->Y * by}};
    }
    if (key == hideKey) {
        return Only(KeyAction::Hide);
    }
    return {};
}

} // namespace

// A held key repeats: moving, zooming, showing and hiding go on with it, while toggles would flip
// back and forth and copies or saves pile up.
KeyDecision DecideKeyDown(int32_t key, int16_t showKey, int16_t hideKey, bool showPending,
                          KeyModifiers modifiers, bool repeat) {
    const KeyDecision d = KeyMeaning(key, showKey, hideKey, showPending, modifiers);
    switch (d.Action) {
    case KeyAction::Copy:
    case KeyAction::CopyColour:
    case KeyAction::Save:
    case KeyAction::ToggleInvert:
    case KeyAction::TogglePixelMode:
    case KeyAction::ToggleLive:
    case KeyAction::Mark:
    case KeyAction::CopySize:
    case KeyAction::ToggleEnlarged:
        return repeat ? KeyDecision{} : d;
    default:
        return d;
    }
}

bool WaitForComposedFrame(bool flushAvailable, bool compositionAnswered, bool compositionEnabled) {
    return flushAvailable && compositionAnswered && compositionEnabled;
}

uint32_t ChooseDpi(std::optional<uint32_t> monitorDpi, uint32_t systemDpi) {
    constexpr uint32_t Unscaled = 96;
    if (monitorDpi && *monitorDpi > 0) {
        return *monitorDpi;
    }
    return systemDpi > 0 ? systemDpi : Unscaled;
}

// With flags of zero the held modifiers are ignored, and the key counts as pressed alone.
KeyModifiers ModifiersForKeyDown(int64_t flags, KeyModifiers held) {
    return flags == 0 ? KeyModifiers{} : held;
}

// Return and the arrows are keys that dialog navigation would otherwise take for the default
// button and the focus.
bool LoupeWantsDialogKey(int32_t key) {
    return key == KeyReturn || ArrowDirection(key).has_value();
}

Point StepCentre(Point centre, Point step, const Rect& bounds) {
    // Empty bounds hold no point, and std::clamp needs its low end not above its high one.
    if (bounds.Width() <= 0 || bounds.Height() <= 0) {
        return centre;
    }
    // In 64 bits: a centre far outside the bounds (a wild size) must not overflow.
    const auto clampTo = [](int64_t v, int32_t low, int32_t high) {
        // Right and bottom are exclusive: bounds from 0 to 1920 let the centre reach 1919.
        return static_cast<int32_t>(std::clamp<int64_t>(v, low, high - 1));
    };
    return {clampTo(static_cast<int64_t>(centre.X) + step.X, bounds.Left, bounds.Right),
            clampTo(static_cast<int64_t>(centre.Y) + step.Y, bounds.Top, bounds.Bottom)};
}

WheelTurn TakeWheelNotches(int remainder, int delta) {
    // Summed in 64 bits: a stream of large deltas must not overflow the carry.
    const int64_t total = static_cast<int64_t>(remainder) + delta;
    const int64_t notches = total / WheelDeltaPerNotch; // toward zero: both directions alike
    // The rest keeps the sign of the total and stays below one notch, so small deltas add up over
    // several calls.
    return {static_cast<int>(notches), static_cast<int>(total - notches * WheelDeltaPerNotch)};
}

// Each notch is half a step of zoom: 2.0 and 3 notches give 3.5, while 7.5 and 3 notches stop at
// 8.
float ZoomAfterNotches(float zoom, int notches) {
    constexpr double Step = 0.5, MinZoom = 1.0, MaxZoom = 8.0;
    const double zoomed = static_cast<double>(zoom) + Step * notches;
    // A zoom outside the range (a hand-edited file can bring one) also lands inside it.
    return static_cast<float>(std::clamp(zoomed, MinZoom, MaxZoom));
}

std::u16string ZoomLabel(float zoom) {
    char text[64];
    std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(zoom));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

bool SurfacesFit(int32_t cx, int32_t cy) {
    // Exactly 8192 x 8192 still fits. The product is taken in 64 bits, since two large sides would
    // overflow 32 and could pass as small.
    return cx > 0 && cy > 0 && static_cast<int64_t>(cx) * cy <= MaxSurfacePixels;
}
