// How the options dialog shows the settings and turns its controls back into settings,
// free of Windows. The constants are exact: the mappings must round-trip as users expect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The zoom slider counts tenths: position = zoom x 10, rounded to the nearest integer.
int32_t ZoomSliderPosition(float zoom);
// What the zoom box shows for a slider position: position x 0.1, as a 32-bit float.
float ZoomFromPosition(int32_t position);

// The opacity box shows a percent; 255 shows as 100 and 0 as 1.
int16_t OpacityPercent(int16_t opacity);
// And stores it back: 100 percent gives 254, 50 gives 127.
int16_t OpacityFromPercent(int16_t percent);

// What a key box shows for a stored code (only its low byte counts; 0 is no key, an empty
// box), from what the current layout says of that key: typed, the character it types
// (MapVirtualKeyW's answer: a dead key's with the top bit set, 0 for none), and name, its
// name on the keyboard (GetKeyNameTextW's, empty for none). The character where the key
// types one, else the key's name ("F2"), else the code's number: never a character the key
// does not type.
std::u16string KeyBoxText(int16_t key, uint32_t typed, std::u16string_view name);
// What the keyboard layout says of a character, as VkKeyScanW answers: the virtual-key code
// of the key that types it in the low byte, the shift state in the high byte; -1 when no
// key of the layout types it.
using KeyScan = int16_t (*)(char16_t character);

// The code a key box stores on OK. A box whose text is still the one it was shown with keeps
// the stored code, whatever key that is. Otherwise the code of the key that types the first
// character in the current layout (for a Latin letter or a digit, its upper-case character
// code). Nothing, and the box is refused, for an empty text or a character no key types.
std::optional<int16_t> KeyCodeFromBox(std::u16string_view text, std::u16string_view shown,
                                      int16_t stored, KeyScan scan);
