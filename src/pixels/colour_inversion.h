// Inverted colours of the enlarged view: a stage after the smoothing, over the same 32-bit
// top-down pixel buffers (blue, green, red and an unused fourth byte a pixel, rows of
// exactly cx pixels).
#pragma once

#include <cstdint>

// Each colour channel of every pixel becomes 255 - its value; the fourth byte is not read
// for them, and what it holds afterwards is unspecified. Reads only the source and writes
// only the destination; the two may be the same buffer. Nothing is written for an empty or
// negative size.
void InvertColours(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy);
