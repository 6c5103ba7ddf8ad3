// The box filters on AVX2, blocks of eight pixels a step, and the XOR passes of inverted
// colours and pixel mode, 32 bytes a step. This file alone is compiled with
// -mavx2, and the program calls it only after asking the processor, so it may hold nothing
// that the rest of the program could share: no templates or inline functions from headers,
// whose one kept copy might then be this one.
#include "pixels/smoothing_passes.h"

#include <cstring>
#include <immintrin.h>

namespace smoothing::passes {
namespace {

// std::min is a template from a header: see above.
size_t Least(size_t a, size_t b) {
    return a < b ? a : b;
}

// The column sums of a block of eight pixels, four 16-bit lanes a pixel (the fourth byte's
// lane rides along), in the order that unpacking a 32-byte load gives, which packing puts
// back: X holds pixels 0, 1 | 4, 5 of the block and Y pixels 2, 3 | 6, 7.
struct Block {
    __m256i X, Y;
};

// The block's sums one row down: plus the entering row's bytes, minus the leaving row's.
// Each lane takes its two bytes side by side and one multiply-add makes entering - leaving.
Block Rise(uint16_t* columns, const uint8_t* entering, const uint8_t* leaving) {
    const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entering));
    const __m256i out = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(leaving));
    const __m256i plusMinus = _mm256_set1_epi16(static_cast<int16_t>(0xFF01)); // bytes 1, -1
    auto* c = reinterpret_cast<__m256i*>(columns);
    const __m256i x = _mm256_add_epi16(
        _mm256_loadu_si256(c), _mm256_maddubs_epi16(_mm256_unpacklo_epi8(in, out), plusMinus));
    const __m256i y = _mm256_add_epi16(
        _mm256_loadu_si256(c + 1), _mm256_maddubs_epi16(_mm256_unpackhi_epi8(in, out), plusMinus));
    _mm256_storeu_si256(c, x);
    _mm256_storeu_si256(c + 1, y);
    return {x, y};
}

// The 3 x 3 box's results from its sums: s / 9.
__m256i NinthOf(__m256i s) {
    return _mm256_mulhi_epu16(s, _mm256_set1_epi16(static_cast<int16_t>(DivideBy9Multiplier)));
}

// The 5 x 5 box's results from its sums less one, s - 1 (-1 for a sum of 0): (s - 1) / 25,
// signed, so that -1 stays -1 and packs to 0.
__m256i TwentyFifthOfLessOne(__m256i s) {
    s = _mm256_mulhi_epi16(s, _mm256_set1_epi16(static_cast<int16_t>(DivideBy25Multiplier)));
    return _mm256_srai_epi16(s, DivideBy25Shift);
}

// The eight smoothed pixels of a block from its column sums and its neighbours' nearest: the
// taps along the row are the sums of the pixels 1 and 2 to each side, put in place by lane
// shuffles (2 pixels are a 128-bit half, 1 pixel half of that).
template <int R>
__m256i Smoothed(__m256i previousY, const Block& block, __m256i nextX) {
    const __m256i x = block.X, y = block.Y;
    const __m256i back2 = _mm256_permute2x128_si256(previousY, y, 0x21); // -2, -1 | 2, 3
    const __m256i ahead2 = _mm256_permute2x128_si256(x, nextX, 0x21);    //  4,  5 | 8, 9
    const __m256i back1 = _mm256_alignr_epi8(x, back2, 8);               // -1,  0 | 3, 4
    const __m256i between = _mm256_alignr_epi8(y, x, 8);                 //  1,  2 | 5, 6
    const __m256i ahead1 = _mm256_alignr_epi8(ahead2, y, 8);             //  3,  4 | 7, 8
    if constexpr (R == 1) {
        const __m256i sumX = _mm256_add_epi16(_mm256_add_epi16(back1, x), between);
        const __m256i sumY = _mm256_add_epi16(_mm256_add_epi16(between, y), ahead1);
        return _mm256_packus_epi16(NinthOf(sumX), NinthOf(sumY));
    } else {
        // The one that the weight takes off every sum, taken off the three taps both share.
        const __m256i middle = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(x, between), y),
                                                _mm256_set1_epi16(1));
        const __m256i sumX = _mm256_add_epi16(middle, _mm256_add_epi16(back2, back1));
        const __m256i sumY = _mm256_add_epi16(middle, _mm256_add_epi16(ahead1, ahead2));
        return _mm256_packus_epi16(TwentyFifthOfLessOne(sumX), TwentyFifthOfLessOne(sumY));
    }
}

// Blocks that reach into the border are stored through a mask of the pixels in [R, cx - R).
__m256i InsideMask(size_t first, int32_t from, int32_t to) {
    const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(first)),
                                       _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i fromOn = _mm256_cmpgt_epi32(x, _mm256_set1_epi32(from - 1));
    const __m256i beforeTo = _mm256_cmpgt_epi32(_mm256_set1_epi32(to), x);
    return _mm256_and_si256(fromOn, beforeTo);
}

// One pass over a row of the picture: the window's column sums move down a row, block by
// block, and each block's smoothed pixels are written while its sums are still in registers.
// A block is smoothed once the next one has risen. The row's last, short block is read
// whole, into the next row, which only sums lanes that no written pixel takes; where that
// would read past the picture's end, the entering row's block rises from a copy padded with
// zeros, and so does the leaving row's where it is the picture's last row too.
template <int R>
class Row {
public:
    Row(uint16_t* columns, const uint8_t* entering, const uint8_t* leaving, int32_t cx,
        size_t enteringToEnd, size_t leavingToEnd)
        : Columns(columns), Entering(entering), Leaving(leaving), Cx(cx),
          Blocks((static_cast<size_t>(cx) + 7) / 8),
          Direct(Least(Blocks, Least(enteringToEnd / 8, leavingToEnd / 8))) {}

    Block RiseAt(size_t k) const {
        if (k < Direct) {
            return Rise(Columns + 32 * k, Entering + 32 * k, Leaving + 32 * k);
        }
        if (k >= Blocks) {
            return {_mm256_setzero_si256(), _mm256_setzero_si256()};
        }
        uint8_t in[32] = {}, out[32] = {};
        for (size_t i = 0; i < 4 * (static_cast<size_t>(Cx) - 8 * k); ++i) {
            in[i] = Entering[32 * k + i];
            out[i] = Leaving[32 * k + i];
        }
        return Rise(Columns + 32 * k, in, out);
    }

    // Only the column sums: while the window fills.
    void RiseOnly() const {
        for (size_t k = 0; k < Blocks; ++k) {
            RiseAt(k);
        }
    }

    // flips, when not null, holds a whole number of blocks.
    void Smooth(uint32_t* out, const uint32_t* flips) const {
        // Blocks [1, whole) lie within [R, cx - R); the others go through a mask of those.
        const size_t whole = (static_cast<size_t>(Cx) - R) / 8;
        __m256i previousY = _mm256_setzero_si256();
        Block block = RiseAt(0);
        for (size_t b = 0; b < Blocks; ++b) {
            const Block next = RiseAt(b + 1);
            __m256i pixels = Smoothed<R>(previousY, block, next.X);
            if (flips) {
                pixels = _mm256_xor_si256(
                    pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(flips + 8 * b)));
            }
            auto* at = reinterpret_cast<__m256i*>(out + 8 * b);
            if (b >= 1 && b < whole) {
                _mm256_storeu_si256(at, pixels);
            } else {
                _mm256_maskstore_epi32(reinterpret_cast<int*>(at), InsideMask(8 * b, R, Cx - R),
                                       pixels);
            }
            previousY = block.Y;
            block = next;
        }
    }

private:
    uint16_t* Columns;
    const uint8_t* Entering;
    const uint8_t* Leaving;
    int32_t Cx;
    size_t Blocks; // of eight pixels, the last one short when cx is not a multiple of 8
    size_t Direct; // the blocks read in place
};

// As the SSE2 path's Box, which says why.
template <int R>
void Box(const BoxJob& job) {
    const int32_t cx = job.Cx;
    const size_t zerosToEnd = 8 * ((static_cast<size_t>(cx) + 7) / 8); // pixels of zero bytes
    const auto row = [&job](int32_t y) { return reinterpret_cast<const uint8_t*>(job.Rows[y]); };
    const auto toEnd = [&job](int32_t y) { return static_cast<size_t>(job.End - job.Rows[y]); };
    const auto flips = [&job](int32_t y) { return job.Flips ? job.Flips[y] : nullptr; };
    for (int32_t y = 0; y < 2 * R; ++y) {
        Row<R>(job.Columns, row(y), job.Zeros, cx, toEnd(y), zerosToEnd).RiseOnly();
    }
    for (int32_t y = R; y < job.Cy - R; ++y) {
        uint32_t* const out = job.Dst + static_cast<size_t>(y) * cx;
        if (y > R && job.Rows[y + R] == job.Rows[y - R - 1] && flips(y) == flips(y - 1)) {
            std::memcpy(out + R, out - cx + R, 4 * static_cast<size_t>(cx - 2 * R));
            continue;
        }
        const bool full = y > R;
        Row<R>(job.Columns, row(y + R), full ? row(y - R - 1) : job.Zeros, cx, toEnd(y + R),
               full ? toEnd(y - R - 1) : zerosToEnd)
            .Smooth(out, flips(y));
    }
}

} // namespace

void SimpleAvx2(const BoxJob& job) {
    Box<1>(job);
}

void ComplexAvx2(const BoxJob& job) {
    Box<2>(job);
}

void XorEachAvx2(const uint32_t* in, uint32_t* out, size_t n, uint32_t value) {
    size_t i = 0;
    const __m256i v = _mm256_set1_epi32(static_cast<int32_t>(value));
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_xor_si256(p, v));
    }
    for (; i < n; ++i) {
        out[i] = in[i] ^ value;
    }
}

void XorRowAvx2(const uint32_t* in, uint32_t* out, const uint32_t* flips, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(flips + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_xor_si256(p, f));
    }
    for (; i < n; ++i) {
        out[i] = in[i] ^ flips[i];
    }
}

} // namespace smoothing::passes
