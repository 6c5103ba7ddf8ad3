#pragma once

#include <cstdint>

// Writes the autostart value of the current user (the program's full path with the hide
// switch) when flag is 1; otherwise deletes it, and the value an earlier version left under
// the machine-wide key with it. Reports a write that fails or a value that stays.
void SetAutoStart(int16_t flag);
