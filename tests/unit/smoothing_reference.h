// The smoothing filters exactly as defined: every tap summed, times the single-precision
// weight widened to double, truncated. Slow on purpose; the fast routines must match it.
#pragma once

#include "pixels/smoothing.h"

#include <cstdint>

template <int R>
void SmoothBoxReference(const uint8_t* src, uint8_t* dst, int cx, int cy, double weight) {
    const size_t stride = smoothing::Stride(cx);
    for (int y = R; y < cy - R; ++y) {
        for (int x = R; x < cx - R; ++x) {
            for (int k = 0; k < 3; ++k) {
                int s = 0;
                for (int j = -R; j <= R; ++j) {
                    for (int i = -R; i <= R; ++i) {
                        s += src[(y + j) * stride + 3 * (x + i) + k];
                    }
                }
                dst[y * stride + 3 * x + k] = static_cast<uint8_t>(static_cast<int>(s * weight));
            }
        }
    }
}

inline void SmoothSimpleReference(const uint8_t* src, uint8_t* dst, int cx, int cy) {
    SmoothBoxReference<1>(src, dst, cx, cy, smoothing::SimpleWeight);
}

inline void SmoothComplexReference(const uint8_t* src, uint8_t* dst, int cx, int cy) {
    SmoothBoxReference<2>(src, dst, cx, cy, smoothing::ComplexWeight);
}
