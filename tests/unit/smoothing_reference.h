// The smoothing filters exactly as defined: every tap summed, times the single-precision
// weight widened to double, truncated. Slow on purpose; the fast routines must match it.
// Over the 32-bit layout byte by byte: channel k of pixel (x, y) is byte 4 * (y * cx + x) + k,
// for the colour channels k = 0, 1, 2; the fourth byte of each pixel is neither read nor
// written.
#pragma once

#include "pixels/smoothing.h"

#include <cstddef>
#include <cstdint>

template <int R>
void SmoothBoxReference(const uint32_t* srcPixels, uint32_t* dstPixels, int cx, int cy,
                        double weight) {
    const auto* src = reinterpret_cast<const uint8_t*>(srcPixels);
    auto* dst = reinterpret_cast<uint8_t*>(dstPixels);
    const auto at = [cx](int x, int y, int k) { return 4 * (static_cast<size_t>(y) * cx + x) + k; };
    for (int y = R; y < cy - R; ++y) {
        for (int x = R; x < cx - R; ++x) {
            for (int k = 0; k < 3; ++k) {
                int s = 0;
                for (int j = -R; j <= R; ++j) {
                    for (int i = -R; i <= R; ++i) {
                        s += src[at(x + i, y + j, k)];
                    }
                }
                dst[at(x, y, k)] = static_cast<uint8_t>(static_cast<int>(s * weight));
            }
        }
    }
}

inline void SmoothSimpleReference(const uint32_t* src, uint32_t* dst, int cx, int cy) {
    SmoothBoxReference<1>(src, dst, cx, cy, smoothing::SimpleWeight);
}

inline void SmoothComplexReference(const uint32_t* src, uint32_t* dst, int cx, int cy) {
    SmoothBoxReference<2>(src, dst, cx, cy, smoothing::ComplexWeight);
}
