#pragma once

#include <cstdint>

// Writes the autostart value (this program's command line with the hide switch) when flag
// is 1 and deletes it otherwise.
void SetAutoStart(int16_t flag);
