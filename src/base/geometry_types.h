// Platform-free points, rectangles and the truncating conversion every loupe formula uses.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

struct Point {
    int32_t X = 0;
    int32_t Y = 0;

    friend bool operator==(Point a, Point b) { return a.X == b.X && a.Y == b.Y; }
    friend bool operator!=(Point a, Point b) { return !(a == b); }
};

// Right and bottom edges are exclusive, as with a Windows RECT.
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// Converts toward zero, also for negative values. Values beyond the 32-bit range saturate
// and NaN gives 0, so a wild setting can never reach undefined behaviour.
inline int32_t Trunc(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}

// Narrows a 64-bit integer to 32 bits, saturating at the ends of the range.
inline int32_t Saturate(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (v > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}
