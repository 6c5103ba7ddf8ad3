#include "pixels/colour_inversion.h"

#include "pixels/smoothing.h"

#include <cstddef>

void InvertColours(const uint8_t* src, uint8_t* dst, int32_t cx, int32_t cy) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    const size_t stride = smoothing::Stride(cx);
    const size_t pixelBytes = 3 * static_cast<size_t>(cx);
    for (int32_t y = 0; y < cy; ++y) {
        const uint8_t* in = src + static_cast<size_t>(y) * stride;
        uint8_t* out = dst + static_cast<size_t>(y) * stride;
        // 255 - v is the complement of v's eight bits; the compiler vectorises this loop.
        for (size_t b = 0; b < pixelBytes; ++b) {
            out[b] = static_cast<uint8_t>(~in[b]);
        }
    }
}
