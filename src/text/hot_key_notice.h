// What the program tells at start when its hot keys cannot work, free of Windows.
#pragma once

#include <cstdint>
#include <string>

// The name a stored key code is shown by after "ALT + ": the letter or digit it types (the
// code of the keys A to Z and 0 to 9 is their character), F1 to F24, or else the number the
// settings file holds.
std::u16string HotKeyName(int16_t key);

// The message for a keyboard hook that could not be set, in the language's texts: which of
// the show and hide keys will not work, and that the tray menu still does. Empty when
// neither code is a hot key: then nothing is lost.
std::u16string HotKeysLostText(int32_t language, int16_t showKey, int16_t hideKey);
