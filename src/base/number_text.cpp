#include "base/number_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The longest prefix (after blanks) that reads as a number, as ASCII.
std::string NumberPrefix(std::u16string_view text, bool fraction) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    std::string number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        number += static_cast<char>(text[i++]);
    }
    size_t digits = 0;
    auto takeDigits = [&] {
        while (i < text.size() && IsDigit(text[i]) && number.size() < 400) {
            number += static_cast<char>(text[i++]);
            ++digits;
        }
    };
    takeDigits();
    if (fraction && i < text.size() && text[i] == u'.') {
        number += '.';
        ++i;
        takeDigits();
    }
    // An exponent counts only when complete: "2e" reads as 2.
    if (fraction && digits > 0 && i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        const size_t sign = (text[i + 1] == u'-' || text[i + 1] == u'+') ? 1 : 0;
        if (i + 1 + sign < text.size() && IsDigit(text[i + 1 + sign])) {
            number += 'e';
            if (sign) {
                number += static_cast<char>(text[i + 1]);
            }
            i += 1 + sign;
            takeDigits();
        }
    }
    return digits > 0 ? number : std::string();
}

} // namespace

std::string FormatNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::optional<double> ReadNumber(std::u16string_view text) {
    const std::string number = NumberPrefix(text, true);
    if (number.empty()) {
        return std::nullopt;
    }
    return std::strtod(number.c_str(), nullptr);
}

std::optional<int64_t> ReadInteger(std::u16string_view text) {
    const std::string number = NumberPrefix(text, false);
    if (number.empty()) {
        return std::nullopt;
    }
    // Saturates: a number too long for 64 bits is far out of any range the dialog allows.
    return std::strtoll(number.c_str(), nullptr, 10);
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
