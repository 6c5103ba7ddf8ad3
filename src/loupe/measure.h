// Measuring in pixel mode, free of Windows: the mark Ctrl + M sets on a screen pixel, the
// size of the box from the mark to the centre pixel, and that size as the readout shows it.
#pragma once

#include "base/geometry_types.h"

#include <cstdint>
#include <optional>
#include <string>

// The mark after Ctrl + M with the centre pixel at centre: set where there is none, moved to
// the centre from another pixel, cleared on the marked pixel itself.
std::optional<Point> MarkAfterPress(const std::optional<Point>& mark, Point centre);

// The box whose opposite corners are the two pixels, both included. 64-bit, so that two
// pixels at the far ends of the 32-bit range, 2^32 apart, still fit.
struct MeasuredSize {
    int64_t Width = 0;
    int64_t Height = 0;

    friend bool operator==(MeasuredSize a, MeasuredSize b) {
        return a.Width == b.Width && a.Height == b.Height;
    }
};
MeasuredSize SizeBetween(Point mark, Point centre);

// "13 × 6": width, a multiplication sign between spaces, height. What Ctrl + Shift + M copies,
// in every language.
std::u16string SizeText(MeasuredSize s);

// The monitor's scale in percent for its effective DPI, rounded to the nearest (half up):
// 120 is 125, 144 is 150.
uint32_t ScalePercent(uint32_t dpi);

// The size in the monitor's scale, each side * 96 / dpi rounded to the nearest tenth (half
// up), the tenth left out where it is 0: "8.7 × 4" for 13 × 6 at 144 DPI. The separator is
// the language's decimal sign. A dpi of 0 is taken as 96. Sides beyond 2^32, which no two
// pixels are apart, are taken as 2^32, so the arithmetic cannot overflow.
std::u16string ScaledSizeText(MeasuredSize s, uint32_t dpi, char16_t decimalSeparator);

// The text with every decimal digit replaced by widestDigit: measured in the font, it keeps
// the readout in place until a number gains or loses a digit.
std::u16string WidestDigitsLike(const std::u16string& text, char16_t widestDigit);
