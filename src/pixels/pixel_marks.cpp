#include "pixels/pixel_marks.h"

#include "pixels/pixel_xor.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// One ring: the pixels along the inside of [left, right) x [top, bottom) that lie within the
// picture. In 64 bits, so that a span at the ends of the 32-bit range grows without harm.
void Ring(uint32_t* bits, int32_t cx, int32_t cy, int64_t left, int64_t top, int64_t right,
          int64_t bottom, uint32_t value) {
    if (right <= left || bottom <= top) {
        return;
    }
    const auto fill = [&](int64_t y, int64_t from, int64_t to) {
        from = std::max<int64_t>(from, 0);
        to = std::min<int64_t>(to, cx);
        if (y >= 0 && y < cy && from < to) {
            uint32_t* row = bits + static_cast<size_t>(y) * static_cast<size_t>(cx);
            std::fill(row + from, row + to, value);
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

// Each row is one pass of XOR: with a row of flips, GridFlipPixel on the line columns, for
// most rows; with GridFlipPixel in every pixel for a line row, whose crossings so flip once.
// One vector operation per 16 or 32 bytes whatever the zoom, where a pass per line column
// would cost a call per pixel.
void DrawGrid(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy,
              const std::vector<int32_t>& columns, const std::vector<int32_t>& rows,
              GridScratch& scratch) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    const size_t width = static_cast<size_t>(cx);
    scratch.assign(width, 0);
    uint32_t* const acrossColumns = scratch.data();
    bool anyColumn = false;
    for (const int32_t x : columns) {
        if (x >= 0 && x < cx) {
            acrossColumns[x] = GridFlipPixel;
            anyColumn = true;
        }
    }
    const pixel_xor::Kernels& kernels = pixel_xor::Chosen();
    auto nextRow = rows.begin();
    for (int32_t y = 0; y < cy; ++y) {
        while (nextRow != rows.end() && *nextRow < y) {
            ++nextRow;
        }
        const uint32_t* in = src + static_cast<size_t>(y) * width;
        uint32_t* out = dst + static_cast<size_t>(y) * width;
        if (nextRow != rows.end() && *nextRow == y) {
            kernels.Each(in, out, width, GridFlipPixel);
        } else if (anyColumn) {
            kernels.Row(in, out, acrossColumns, width);
        } else if (in != out) {
            std::memcpy(out, in, 4 * width); // no grid at this zoom: the copy alone
        }
    }
}

void FrameSpan(uint32_t* bits, int32_t cx, int32_t cy, const Rect& span, uint32_t inner,
               uint32_t outer) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    for (const auto& [by, value] : {std::pair<int64_t, uint32_t>{1, inner}, {2, outer}}) {
        Ring(bits, cx, cy, int64_t{span.Left} - by, int64_t{span.Top} - by,
             int64_t{span.Right} + by, int64_t{span.Bottom} + by, value);
    }
}
