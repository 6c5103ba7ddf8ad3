// Inverted colours of the enlarged view: a stage after the smoothing, over the same 24-bit
// top-down pixel buffers, rows padded to a multiple of four bytes.
#pragma once

#include <cstdint>

// Each channel of every pixel becomes 255 - its value. Reads only the source and writes only
// the destination's pixels, never the padding after a row's last pixel; the two may be the
// same buffer. Nothing is written for an empty or negative size.
void InvertColours(const uint8_t* src, uint8_t* dst, int32_t cx, int32_t cy);
