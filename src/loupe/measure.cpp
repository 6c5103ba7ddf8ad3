/*
 * Measures the pixel box between a mark and a centre point and writes it as text, in pixels or
 * scaled to 96 dpi. A press sets or clears the mark, mark and centre give a size, and both text
 * functions join its formatted sides the same way. No state is kept here, so the caller holds the
 * mark.
 */
#include "loupe/measure.h"

#include "base/number_text.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The largest side two 32-bit coordinates can give, 2^32 - 1 apart plus one; clamping to it keeps
// the scaling product within 64 bits.
constexpr int64_t LargestSide = int64_t{1} << 32;

// Any 64-bit value in decimal digits, the sign first.
std::u16string SignedDecimal(int64_t value) {
    // The magnitude in unsigned arithmetic, where that of INT64_MIN fits too.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
    std::u16string text = value < 0 ? u"-" : u"";
    text += DecimalText(magnitude);
    return text;
}

// side * 96 / dpi in tenths, rounded half up, the sign kept.
std::u16string ScaledSide(int64_t side, uint32_t dpi, char16_t decimalSeparator) {
    const bool negative = side < 0;
    const int64_t clamped = std::clamp(side, -LargestSide, LargestSide);
    const auto magnitude = static_cast<uint64_t>(negative ? -clamped : clamped);
    // Doubling both terms lets half the divisor be added exactly: 100 at 144 dpi gives 192144 /
    // 288 = 667, written 66.7.
    const uint64_t tenths = (magnitude * 960 * 2 + dpi) / (uint64_t{dpi} * 2);
    // A negative side that rounds to zero tenths loses its sign, so "-0" never appears.
    std::u16string text = negative && tenths != 0 ? u"-" : u"";
    text += SignedDecimal(static_cast<int64_t>(tenths / 10));
    if (tenths % 10 != 0) {
        text += decimalSeparator;
        text += static_cast<char16_t>(u'0' + tenths % 10);
    }
    return text;
}

std::u16string PairText(const std::u16string& width, const std::u16string& height) {
    return width + u" \u00D7 " + height;
}

} // namespace

std::optional<Point> MarkAfterPress(const std::optional<Point>& mark, Point centre) {
    if (mark && *mark == centre) {
        return std::nullopt;
    }
    return centre;
}

MeasuredSize SizeBetween(Point mark, Point centre) {
    // Both end pixels count: 10 to 14 is 5, and a point to itself 1.
    return {std::llabs(int64_t{centre.X} - mark.X) + 1, std::llabs(int64_t{centre.Y} - mark.Y) + 1};
}

std::u16string SizeText(MeasuredSize s) {
    return PairText(SignedDecimal(s.Width), SignedDecimal(s.Height));
}

uint32_t ScalePercent(uint32_t dpi) {
    const uint64_t percent = (uint64_t{dpi} * 200 + 96) / 192;
    return percent > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(percent);
}

std::u16string ScaledSizeText(MeasuredSize s, uint32_t dpi, char16_t decimalSeparator) {
    if (dpi == 0) {
        dpi = 96;
    }
    return PairText(ScaledSide(s.Width, dpi, decimalSeparator),
                    ScaledSide(s.Height, dpi, decimalSeparator));
}

std::u16string WidestDigitsLike(const std::u16string& text, char16_t widestDigit) {
    std::u16string widest = text;
    for (char16_t& c : widest) {
        if (c >= u'0' && c <= u'9') {
            c = widestDigit;
        }
    }
    return widest;
}
