#include "dialogs/options_mapping.h"

#include "base/geometry_types.h"

#include <algorithm>
#include <cmath>

int32_t ZoomSliderPosition(float zoom) {
    return Trunc(std::round(static_cast<double>(zoom) * 10));
}

float ZoomFromPosition(int32_t position) {
    return static_cast<float>(position * 0.1);
}

int16_t OpacityPercent(int16_t opacity) {
    return static_cast<int16_t>(std::min(Trunc(opacity * 0.39215686274509803 + 1), int32_t{100}));
}

int16_t OpacityFromPercent(int16_t percent) {
    return static_cast<int16_t>(Trunc(percent * 2.55));
}

std::string KeyText(int16_t key) {
    const auto byte = static_cast<unsigned char>(key & 0xFF);
    if (byte == 0) {
        return {};
    }
    const char c = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    return std::string(1, c);
}

std::optional<int16_t> KeyCodeFromBox(std::u16string_view text, std::u16string_view shown,
                                      int16_t stored, KeyScan scan) {
    if (text == shown) {
        return stored;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const int key = scan(text.front()) & 0xFF;
    if (key == 0 || key == 0xFF) {
        return std::nullopt; // no key types it; 0xFF is no key code either
    }
    return static_cast<int16_t>(key);
}
