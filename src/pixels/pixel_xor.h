// The passes that inverted colours and pixel mode's grid make over 32-bit pixels: one XOR a
// pixel, 16 or 32 bytes at a time by the instruction set the smoothing takes.
#pragma once

#include "pixels/smoothing.h"

#include <cstddef>
#include <cstdint>

namespace pixel_xor {

// out[i] = in[i] ^ value for the pixels [0, n); in and out may be the same buffer.
using EachKernel = void (*)(const uint32_t* in, uint32_t* out, size_t n, uint32_t value);
// out[i] = in[i] ^ flips[i] for the pixels [0, n); in and out may be the same buffer.
using RowKernel = void (*)(const uint32_t* in, uint32_t* out, const uint32_t* flips, size_t n);

struct Kernels {
    EachKernel Each;
    RowKernel Row;
};

// The kernels of one instruction set, for tests; null where the path is not available.
Kernels KernelsOn(smoothing::Path path);

// The kernels of the path the smoothing takes on this processor.
const Kernels& Chosen();

} // namespace pixel_xor
