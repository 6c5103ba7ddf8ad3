#include "pixels/smoothing.h"

#include "pixels/cpu_features.h"
#include "pixels/smoothing_passes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace smoothing {
namespace {

using namespace passes;

// A box of side 2R + 1. Sums run in 16-bit lanes: 25 * 255 fits easily.
template <int R>
struct Box {
    static constexpr int Taps = 2 * R + 1;
    static constexpr int Reach = 4 * R; // bytes to the farthest tap of the same channel

    static uint8_t FromSum(uint32_t s) {
        return static_cast<uint8_t>(R == 1 ? SimpleFromSum(s) : ComplexFromSum(s));
    }

#if defined(__SSE2__)
    static __m128i FromSums(__m128i s) {
        if constexpr (R == 1) {
            s = _mm_mulhi_epu16(s, _mm_set1_epi16(static_cast<int16_t>(DivideBy9Multiplier)));
        } else {
            s = _mm_subs_epu16(s, _mm_set1_epi16(1)); // s - 1, with 0 staying 0
            s = _mm_mulhi_epu16(s, _mm_set1_epi16(static_cast<int16_t>(DivideBy25Multiplier)));
        }
        return _mm_srli_epi16(s, DivideShift);
    }
#endif
};

// columns[b] += add[b] - sub[b] for the bytes [0, n); with sub null, only the addition.
void AccumulateRows(uint16_t* columns, const uint8_t* add, const uint8_t* sub, size_t n) {
    size_t b = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; b + 16 <= n; b += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + b));
        __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + b));
        __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + b + 8));
        lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(in, zero));
        hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(in, zero));
        if (sub) {
            const __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + b));
            lo = _mm_sub_epi16(lo, _mm_unpacklo_epi8(out, zero));
            hi = _mm_sub_epi16(hi, _mm_unpackhi_epi8(out, zero));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + b), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(columns + b + 8), hi);
    }
#endif
    for (; b < n; ++b) {
        columns[b] = static_cast<uint16_t>(columns[b] + add[b] - (sub ? sub[b] : 0));
    }
}

// Writes the bytes [first, last) of one destination row from the column sums.
template <int R>
void WriteRow(const uint16_t* columns, uint8_t* out, size_t first, size_t last) {
    using B = Box<R>;
    auto sumAt = [columns](size_t b) {
        uint32_t s = 0;
        for (int t = -R; t <= R; ++t) {
            s += columns[b + 4 * t];
        }
        return s;
    };
    size_t b = first;
#if defined(__SSE2__)
    auto sums8 = [columns](size_t at) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + at - B::Reach));
        for (int t = 1; t < B::Taps; ++t) {
            const uint16_t* p = columns + at - B::Reach + 4 * t;
            s = _mm_add_epi16(s, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        }
        return s;
    };
    auto write16 = [&](size_t at) {
        const __m128i lo = B::FromSums(sums8(at));
        const __m128i hi = B::FromSums(sums8(at + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(lo, hi));
    };
    if (last - first >= 16) {
        for (; b + 16 <= last; b += 16) {
            write16(b);
        }
        // The last block overlaps the previous one; it writes the same values again.
        if (b < last) {
            write16(last - 16);
        }
        return;
    }
#endif
    for (; b < last; ++b) {
        out[b] = B::FromSum(sumAt(b));
    }
}

#if defined(OCULANE_AVX2_PATH)
constexpr bool BuiltWithAvx2 = true;
#else
constexpr bool BuiltWithAvx2 = false;
#endif

// Asked once: the answer cannot change while the program runs.
bool HasAvx2() {
    static const bool has = BuiltWithAvx2 && ProcessorHasAvx2();
    return has;
}

// A separable box: running column sums over the rows of the window, then the taps along
// each row. Same result as summing every tap, since all sums are exact integers. The row
// kernels come from one instruction set; rows too narrow for the AVX2 ones take SSE2's.
template <int R>
void SmoothBox(const uint32_t* srcPixels, uint32_t* dstPixels, int32_t cx, int32_t cy,
               Scratch& scratch, AccumulateKernel accumulate, WriteKernel write) {
    using B = Box<R>;
    if (cx < B::Taps || cy < B::Taps) {
        return;
    }
    // The kernels work byte by byte: the fourth byte of each pixel is summed like a channel,
    // apart from the colours, and its result lands in the destination's fourth byte.
    const auto* src = reinterpret_cast<const uint8_t*>(srcPixels);
    auto* dst = reinterpret_cast<uint8_t*>(dstPixels);
    const size_t rowBytes = 4 * static_cast<size_t>(cx);
    const size_t stride = rowBytes;
    if (scratch.size() < rowBytes) {
        scratch.resize(rowBytes);
    }
    if (rowBytes - 2 * B::Reach < MinAvx2Bytes) {
        accumulate = AccumulateRows;
        write = WriteRow<R>;
    }
    uint16_t* columns = scratch.data();
    std::fill(columns, columns + rowBytes, uint16_t{0});
    for (int j = 0; j < B::Taps - 1; ++j) {
        accumulate(columns, src + j * stride, nullptr, rowBytes);
    }
    for (int32_t y = R; y < cy - R; ++y) {
        const uint8_t* entering = src + (y + R) * stride;
        const uint8_t* leaving = y > R ? src + (y - R - 1) * stride : nullptr;
        accumulate(columns, entering, leaving, rowBytes);
        write(columns, dst + y * stride, B::Reach, rowBytes - B::Reach);
    }
}

void SimpleOnSse2(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch) {
    SmoothBox<1>(src, dst, cx, cy, scratch, AccumulateRows, WriteRow<1>);
}

void ComplexOnSse2(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch) {
    SmoothBox<2>(src, dst, cx, cy, scratch, AccumulateRows, WriteRow<2>);
}

#if defined(OCULANE_AVX2_PATH)
void SimpleOnAvx2(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch) {
    SmoothBox<1>(src, dst, cx, cy, scratch, AccumulateAvx2, WriteSimpleAvx2);
}

void ComplexOnAvx2(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch) {
    SmoothBox<2>(src, dst, cx, cy, scratch, AccumulateAvx2, WriteComplexAvx2);
}
#endif

} // namespace

void SmoothNone(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch&) {
    if (cx > 0 && cy > 0) {
        std::memcpy(dst, src, 4 * static_cast<size_t>(cx) * static_cast<size_t>(cy));
    }
}

void SmoothSimple(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch) {
    static const SmoothRoutine routine = BoxOn(HasAvx2() ? Path::Avx2 : Path::Sse2, 1);
    routine(src, dst, cx, cy, scratch);
}

void SmoothComplex(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch) {
    static const SmoothRoutine routine = BoxOn(HasAvx2() ? Path::Avx2 : Path::Sse2, 2);
    routine(src, dst, cx, cy, scratch);
}

SmoothRoutine ChooseSmoothing(int32_t antiAlias) {
    switch (antiAlias) {
    case 1:
        return SmoothSimple;
    case 2:
        return SmoothComplex;
    default:
        return SmoothNone;
    }
}

bool PathAvailable(Path path) {
    return path == Path::Sse2 || HasAvx2();
}

SmoothRoutine BoxOn(Path path, int radius) {
    if (radius != 1 && radius != 2) {
        return nullptr;
    }
    switch (path) {
    case Path::Sse2:
        return radius == 1 ? SimpleOnSse2 : ComplexOnSse2;
    case Path::Avx2:
#if defined(OCULANE_AVX2_PATH)
        if (HasAvx2()) {
            return radius == 1 ? SimpleOnAvx2 : ComplexOnAvx2;
        }
#endif
        return nullptr;
    }
    return nullptr;
}

} // namespace smoothing
