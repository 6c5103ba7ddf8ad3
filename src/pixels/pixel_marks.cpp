#include "pixels/pixel_marks.h"

#include "pixels/smoothing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

void Flip(const uint8_t* in, uint8_t* out, size_t bytes) {
    // The compiler vectorises this loop.
    for (size_t b = 0; b < bytes; ++b) {
        out[b] = static_cast<uint8_t>(in[b] ^ GridFlip);
    }
}

// One ring: the pixels along the inside of [left, right) x [top, bottom) that lie within the
// picture. In 64 bits, so that a span at the ends of the 32-bit range grows without harm.
void Ring(uint8_t* bits, int32_t cx, int32_t cy, int64_t left, int64_t top, int64_t right,
          int64_t bottom, uint8_t value) {
    if (right <= left || bottom <= top) {
        return;
    }
    const size_t stride = smoothing::Stride(cx);
    const auto fill = [&](int64_t y, int64_t from, int64_t to) {
        from = std::max<int64_t>(from, 0);
        to = std::min<int64_t>(to, cx);
        if (y >= 0 && y < cy && from < to) {
            std::memset(bits + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(from),
                        value, 3 * static_cast<size_t>(to - from));
        }
    };
    fill(top, left, right);
    if (bottom - 1 != top) {
        fill(bottom - 1, left, right);
    }
    // The sides, only on the picture's rows.
    for (int64_t y = std::max<int64_t>(top + 1, 0); y < std::min<int64_t>(bottom - 1, cy); ++y) {
        fill(y, left, left + 1);
        if (right - 1 != left) {
            fill(y, right - 1, right);
        }
    }
}

} // namespace

void DrawGrid(const uint8_t* src, uint8_t* dst, int32_t cx, int32_t cy,
              const std::vector<int32_t>& columns, const std::vector<int32_t>& rows) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    const size_t stride = smoothing::Stride(cx);
    const size_t pixelBytes = 3 * static_cast<size_t>(cx);
    auto nextRow = rows.begin();
    for (int32_t y = 0; y < cy; ++y) {
        const uint8_t* in = src + static_cast<size_t>(y) * stride;
        uint8_t* out = dst + static_cast<size_t>(y) * stride;
        while (nextRow != rows.end() && *nextRow < y) {
            ++nextRow;
        }
        if (nextRow != rows.end() && *nextRow == y) {
            Flip(in, out, pixelBytes); // a whole line: its crossings flip once with it
            continue;
        }
        if (in != out) {
            std::memcpy(out, in, pixelBytes);
        }
        for (const int32_t x : columns) {
            if (x >= 0 && x < cx) {
                Flip(in + 3 * static_cast<size_t>(x), out + 3 * static_cast<size_t>(x), 3);
            }
        }
    }
}

void FrameSpan(uint8_t* bits, int32_t cx, int32_t cy, const Rect& span) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    for (const auto& [by, value] : {std::pair<int64_t, uint8_t>{1, 0x00}, {2, 0xFF}}) {
        Ring(bits, cx, cy, int64_t{span.Left} - by, int64_t{span.Top} - by,
             int64_t{span.Right} + by, int64_t{span.Bottom} + by, value);
    }
}
