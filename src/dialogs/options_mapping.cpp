/*
 * Converts settings to slider positions, percents and key-box text and back, keeping no state:
 * what the keyboard layout says comes in as arguments.
 */
#include "dialogs/options_mapping.h"

#include "base/geometry_types.h"

#include <algorithm>
#include <cmath>

int32_t ZoomSliderPosition(float zoom) {
    // Tenths are rarely exact in binary: 0.7f times 10 is just under 7, which truncation alone
    // would make 6.
    return Trunc(std::round(static_cast<double>(zoom) * 10));
}

float ZoomFromPosition(int32_t position) {
    return static_cast<float>(position * 0.1);
}

// 127 gives 49.8 + 1, cut to 50; the added 1 lifts 255 to about 101, hence the cap.
int16_t OpacityPercent(int16_t opacity) {
    return static_cast<int16_t>(std::min(Trunc(opacity * 0.39215686274509803 + 1), int32_t{100}));
}

int16_t OpacityFromPercent(int16_t percent) {
    return static_cast<int16_t>(Trunc(percent * 2.55));
}

std::u16string KeyBoxText(int16_t key, uint32_t typed, std::u16string_view name) {
    const auto code = static_cast<uint32_t>(key & 0xFF);
    if (code == 0) {
        return {};
    }
    constexpr uint32_t DeadKey = 0x80000000u; // the key types its character with the next
    const uint32_t character = typed & ~DeadKey;
    // A control character (Enter's carriage return, Esc's escape) would show as nothing.
    const bool shows = character >= 0x20 && character != 0x7F && character < 0x10000;
    if (shows) {
        return std::u16string(1, static_cast<char16_t>(character));
    }
    if (!name.empty()) {
        return std::u16string(name);
    }
    const std::string number = std::to_string(code);
    return std::u16string(number.begin(), number.end());
}

std::optional<int16_t> KeyCodeFromBox(std::u16string_view text, std::u16string_view shown,
                                      int16_t stored, KeyScan scan) {
    // Compared first, or an untouched box showing F2 would be scanned as the letter F and change
    // the key.
    if (text == shown) {
        return stored;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The mask drops the shift state and turns the answer -1 into 0xFF.
    const int key = scan(text.front()) & 0xFF;
    if (key == 0 || key == 0xFF) {
        return std::nullopt; // no key types it; 0xFF is no key code either
    }
    return static_cast<int16_t>(key);
}
