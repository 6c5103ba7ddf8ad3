// The row kernels of the box filters for AVX2, twice the width of the SSE2 ones. This file
// alone is compiled with -mavx2, and the program calls it only after asking the processor,
// so it may hold nothing that the rest of the program could share: no templates or inline
// functions from headers, whose one kept copy might then be this one.
#include "pixels/smoothing_passes.h"

#include <immintrin.h>

namespace smoothing::passes {
namespace {

template <int R>
struct Box {
    static constexpr int Taps = 2 * R + 1;
    static constexpr int Reach = 4 * R; // bytes to the farthest tap of the same channel

    static __m256i FromSums(__m256i s) {
        if constexpr (R == 1) {
            s = _mm256_mulhi_epu16(s, _mm256_set1_epi16(static_cast<int16_t>(DivideBy9Multiplier)));
        } else {
            s = _mm256_subs_epu16(s, _mm256_set1_epi16(1)); // s - 1, with 0 staying 0
            s = _mm256_mulhi_epu16(s,
                                   _mm256_set1_epi16(static_cast<int16_t>(DivideBy25Multiplier)));
        }
        return _mm256_srli_epi16(s, DivideShift);
    }
};

__m256i Widen(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// Sixteen sums of the taps along the row, for the bytes [at, at + 16).
template <int R>
__m256i RowSums(const uint16_t* columns, size_t at) {
    const uint16_t* p = columns + at - Box<R>::Reach;
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    for (int t = 1; t < Box<R>::Taps; ++t) {
        s = _mm256_add_epi16(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4 * t)));
    }
    return s;
}

// Writes the bytes [first, last) of one destination row from the column sums; the span
// holds at least MinAvx2Bytes.
template <int R>
void WriteRow(const uint16_t* columns, uint8_t* out, size_t first, size_t last) {
    auto write32 = [columns, out](size_t at) {
        const __m256i lo = Box<R>::FromSums(RowSums<R>(columns, at));
        const __m256i hi = Box<R>::FromSums(RowSums<R>(columns, at + 16));
        // The pack works within each 128-bit half; put the quarters back in order.
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), bytes);
    };
    size_t b = first;
    for (; b + 32 <= last; b += 32) {
        write32(b);
    }
    // The last block overlaps the previous one; it writes the same values again.
    if (b < last) {
        write32(last - 32);
    }
}

} // namespace

void AccumulateAvx2(uint16_t* columns, const uint8_t* add, const uint8_t* sub, size_t n) {
    size_t b = 0;
    for (; b + 16 <= n; b += 16) {
        __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + b));
        c = _mm256_add_epi16(c, Widen(add + b));
        if (sub) {
            c = _mm256_sub_epi16(c, Widen(sub + b));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns + b), c);
    }
    for (; b < n; ++b) {
        columns[b] = static_cast<uint16_t>(columns[b] + add[b] - (sub ? sub[b] : 0));
    }
}

void WriteSimpleAvx2(const uint16_t* columns, uint8_t* out, size_t first, size_t last) {
    WriteRow<1>(columns, out, first, last);
}

void WriteComplexAvx2(const uint16_t* columns, uint8_t* out, size_t first, size_t last) {
    WriteRow<2>(columns, out, first, last);
}

} // namespace smoothing::passes
