/*
 * XORs 32-bit pixels with one value or with a row of values, through a pair of function pointers
 * picked by instruction set. Callers normally take the pair settled at first use; a given path can
 * also be asked for by itself.
 */
#include "pixels/pixel_xor.h"

#include "pixels/smoothing_passes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixel_xor {
namespace {

void EachOnSse2(const uint32_t* in, uint32_t* out, size_t n, uint32_t value) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int32_t>(value));
    // With n = 10, two steps cover pixels 0 to 7 and the loop below does 8 and 9; without SSE2
    // that loop does all ten.
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(p, v));
    }
#endif
    for (; i < n; ++i) {
        out[i] = in[i] ^ value;
    }
}

void RowOnSse2(const uint32_t* in, uint32_t* out, const uint32_t* flips, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        // Both loads come before the store, so working in place is sound, and neither needs
        // 16-byte alignment.
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flips + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(p, f));
    }
#endif
    for (; i < n; ++i) {
        out[i] = in[i] ^ flips[i];
    }
}

} // namespace

Kernels KernelsOn(smoothing::Path path) {
    if (path == smoothing::Path::Sse2) {
        return {EachOnSse2, RowOnSse2};
    }
#if defined(OCULANE_AVX2_PATH)
    if (smoothing::PathAvailable(smoothing::Path::Avx2)) {
        return {smoothing::passes::XorEachAvx2, smoothing::passes::XorRowAvx2};
    }
#endif
    return {nullptr, nullptr};
}

const Kernels& Chosen() {
    // SSE2 is the fallback because KernelsOn gives it a pair in every build, never nulls.
    static const Kernels chosen =
        KernelsOn(smoothing::PathAvailable(smoothing::Path::Avx2) ? smoothing::Path::Avx2
                                                                  : smoothing::Path::Sse2);
    return chosen;
}

} // namespace pixel_xor
