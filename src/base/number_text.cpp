#include "base/number_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Skips blanks, then reads the longest prefix that is a decimal number into the folder; false when
// none starts there. Every character of the text counts, however many there are.
bool ReadPrefix(std::u16string_view text, DecimalFolder& number) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i++] == u'-') {
            number.Negative();
        }
    }
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        number.IntegerDigit(static_cast<char>(text[i]));
    }
    if (i < text.size() && text[i] == u'.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
            number.FractionDigit(static_cast<char>(text[i]));
        }
    }
    // An exponent counts only when complete: "2e" reads as 2.
    if (digits > 0 && i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        const size_t sign = (text[i + 1] == u'-' || text[i + 1] == u'+') ? 1 : 0;
        if (i + 1 + sign < text.size() && IsDigit(text[i + 1 + sign])) {
            if (text[i + 1] == u'-') {
                number.NegativeExponent();
            }
            for (i += 1 + sign; i < text.size() && IsDigit(text[i]); ++i) {
                number.ExponentDigit(static_cast<char>(text[i]));
            }
        }
    }
    return digits > 0;
}

} // namespace

std::string FormatNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void DecimalFolder::Keep(char digit) {
    if (Digits.size() < MaxDigits) {
        Digits += digit;
    } else if (digit != '0') {
        Sticky = true;
    }
}

void DecimalFolder::IntegerDigit(char digit) {
    if (Digits.empty() && digit == '0') {
        return; // a leading zero
    }
    Keep(digit);
    ++Point;
}

void DecimalFolder::FractionDigit(char digit) {
    if (Digits.empty() && digit == '0') {
        --Point; // a zero right after the point moves the first digit down
        return;
    }
    Keep(digit);
}

void DecimalFolder::ExponentDigit(char digit) {
    // Far beyond any float or double, yet far from overflowing when the digit count is added.
    // Capped before the step that would pass it, so that no step overflows however many digits
    // follow.
    constexpr int64_t Limit = 1'000'000'000'000'000'000;
    const int64_t value = digit - '0';
    Exponent = Exponent > (Limit - value) / 10 ? Limit : Exponent * 10 + value;
}

std::string DecimalFolder::Text() const {
    std::string text = Minus ? "-0" : "0";
    if (Digits.empty()) {
        return text;
    }
    // 0.Digits lies in [0.1, 1): a decimal exponent beyond a few hundred either way gives
    // zero or infinity in any case.
    const int64_t exponent =
        std::clamp<int64_t>(Point + (ExponentMinus ? -Exponent : Exponent), -10000, 10000);
    text += '.';
    text += Digits;
    if (Sticky) {
        text += '1';
    }
    text += 'e';
    text += std::to_string(exponent);
    return text;
}

std::optional<double> ReadNumber(std::u16string_view text) {
    DecimalFolder number;
    if (!ReadPrefix(text, number)) {
        return std::nullopt;
    }
    return std::strtod(number.Text().c_str(), nullptr);
}

std::optional<int64_t> ReadInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        ++i;
    }
    if (i == text.size() || !IsDigit(text[i])) {
        return std::nullopt;
    }
    // Exact for any number of digits, leading zeros included; a value beyond 64 bits, far
    // out of any range the dialog allows, saturates.
    constexpr uint64_t Limit = uint64_t{1} << 63;
    uint64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const auto digit = static_cast<uint64_t>(text[i] - u'0');
        magnitude = magnitude > (Limit - digit) / 10 ? Limit : magnitude * 10 + digit;
    }
    if (negative) {
        return magnitude == Limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    }
    return static_cast<int64_t>(std::min(magnitude, Limit - 1));
}

std::u16string DecimalText(uint64_t value) {
    char16_t digits[20];
    size_t first = std::size(digits);
    do {
        digits[--first] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return std::u16string(digits + first, digits + std::size(digits));
}

std::u16string FillPattern(std::u16string_view pattern, std::u16string_view first,
                           std::u16string_view second) {
    std::u16string message;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == u'1' || pattern[i + 1] == u'2')) {
            message += pattern[i + 1] == u'1' ? first : second;
            ++i;
        } else {
            message += pattern[i];
        }
    }
    return message;
}
