#include "pixels/enlarge.h"

#include <cstring>

void Enlarge(const uint32_t* src, size_t srcStride, uint32_t* dst, int32_t cx, int32_t cy,
             const std::vector<int32_t>& columns, const std::vector<int32_t>& rows) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    const size_t width = static_cast<size_t>(cx);
    const int32_t* const from = columns.data();
    for (int32_t y = 0; y < cy; ++y) {
        uint32_t* out = dst + static_cast<size_t>(y) * width;
        if (y > 0 && rows[static_cast<size_t>(y)] == rows[static_cast<size_t>(y) - 1]) {
            // Most rows repeat the one above: one copy, which the library does at memory speed.
            std::memcpy(out, out - width, width * sizeof(uint32_t));
            continue;
        }
        const uint32_t* in = src + static_cast<size_t>(rows[static_cast<size_t>(y)]) * srcStride;
        for (size_t x = 0; x < width; ++x) {
            out[x] = in[from[x]];
        }
    }
}
