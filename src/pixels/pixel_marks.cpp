#include "pixels/pixel_marks.h"

#include "pixels/smoothing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// out = in XOR flips, byte by byte; in and out may be the same row.
void Flip(const uint8_t* in, uint8_t* out, const uint8_t* flips, size_t bytes) {
    size_t b = 0;
#if defined(__SSE2__)
    for (; b + 16 <= bytes; b += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + b));
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flips + b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), _mm_xor_si128(v, f));
    }
#endif
    for (; b < bytes; ++b) {
        out[b] = static_cast<uint8_t>(in[b] ^ flips[b]);
    }
}

// out = in XOR GridFlip in every byte: a line row, with no row of flips to read.
void FlipAll(const uint8_t* in, uint8_t* out, size_t bytes) {
    size_t b = 0;
#if defined(__SSE2__)
    const __m128i f = _mm_set1_epi8(static_cast<char>(GridFlip));
    for (; b + 16 <= bytes; b += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), _mm_xor_si128(v, f));
    }
#endif
    for (; b < bytes; ++b) {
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

// Each row is one pass of XOR: with a row of flips, GridFlip on the line columns' bytes, for
// most rows; with GridFlip in every byte for a line row, whose crossings so flip once. One
// vector operation per 16 bytes whatever the zoom, where a pass per line column would cost a
// call per pixel.
void DrawGrid(const uint8_t* src, uint8_t* dst, int32_t cx, int32_t cy,
              const std::vector<int32_t>& columns, const std::vector<int32_t>& rows,
              GridScratch& scratch) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    const size_t stride = smoothing::Stride(cx);
    const size_t pixelBytes = 3 * static_cast<size_t>(cx);
    scratch.assign(pixelBytes, 0);
    uint8_t* const acrossColumns = scratch.data();
    bool anyColumn = false;
    for (const int32_t x : columns) {
        if (x >= 0 && x < cx) {
            std::memset(acrossColumns + 3 * static_cast<size_t>(x), GridFlip, 3);
            anyColumn = true;
        }
    }
    auto nextRow = rows.begin();
    for (int32_t y = 0; y < cy; ++y) {
        while (nextRow != rows.end() && *nextRow < y) {
            ++nextRow;
        }
        const uint8_t* in = src + static_cast<size_t>(y) * stride;
        uint8_t* out = dst + static_cast<size_t>(y) * stride;
        if (nextRow != rows.end() && *nextRow == y) {
            FlipAll(in, out, pixelBytes);
        } else if (anyColumn) {
            Flip(in, out, acrossColumns, pixelBytes);
        } else if (in != out) {
            std::memcpy(out, in, pixelBytes); // no grid at this zoom: the copy alone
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
