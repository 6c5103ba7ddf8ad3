// How the options dialog shows the settings and turns its controls back into settings,
// free of Windows. The constants are exact: the mappings must round-trip as users expect.
#pragma once

#include <cstdint>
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

// The character a key code stands for, lower-cased: its low byte; empty for code 0.
std::string KeyText(int16_t key);
// The code stored for a key box's text (bytes in the ANSI code page): the first byte of
// the upper-cased text, as a signed 8-bit value; 0 for an empty text.
int16_t KeyCode(std::string_view text);
