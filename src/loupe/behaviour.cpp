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
    if (std::fabs(dx) <= DeadZone && std::fabs(dy) <= DeadZone) {
        return std::nullopt;
    }
    return Point{Trunc(static_cast<int64_t>(loupe.X) + mouse.X - loupeCx * 0.5),
                 Trunc(static_cast<int64_t>(loupe.Y) + mouse.Y - loupeCy * 0.5)};
}

Rect ScreenPart(const Rect& loupe, const Rect& screen) {
    Rect part{std::max(loupe.Left, screen.Left), std::max(loupe.Top, screen.Top),
              std::min(loupe.Right, screen.Right), std::min(loupe.Bottom, screen.Bottom)};
    if (part.Right <= part.Left || part.Bottom <= part.Top) {
        return {};
    }
    return part;
}

KeyAction DecideKeyDown(int32_t key, int16_t showKey, int16_t hideKey, bool showPending,
                        bool controlDown) {
    if (controlDown && key == 'C') {
        return KeyAction::Copy;
    }
    if (key == showKey && showPending) {
        return KeyAction::Show;
    }
    if (key == hideKey) {
        return KeyAction::Hide;
    }
    return KeyAction::None;
}

WheelTurn TakeWheelNotches(int remainder, int delta) {
    // Summed in 64 bits: a stream of large deltas must not overflow the carry.
    const int64_t total = static_cast<int64_t>(remainder) + delta;
    const int64_t notches = total / WheelDeltaPerNotch; // toward zero: both directions alike
    return {static_cast<int>(notches), static_cast<int>(total - notches * WheelDeltaPerNotch)};
}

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
    return cx > 0 && cy > 0 && static_cast<int64_t>(cx) * cy <= MaxSurfacePixels;
}
