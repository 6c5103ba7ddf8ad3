// The enlargement's AVX2 kernel, built with -mavx2: called only where the processor has it.
#include "pixels/enlarge.h"

#include <immintrin.h>

namespace enlarge {

#if defined(OCULANE_AVX2_PATH)
// Eight destination pixels at a time copy from at most eight source pixels in a row, since the
// columns rise by at most one: one load of those eight and one permutation by the columns'
// offsets from the first. Near the row's end, where the load would reach past what may be
// read, and at the last few pixels, one pixel at a time.
void RowAvx2(const uint32_t* in, int32_t inCx, uint32_t* out, const int32_t* columns, int32_t cx) {
    int32_t x = 0;
    for (; x + 8 <= cx; x += 8) {
        const int32_t first = columns[x];
        if (first + 8 > inCx) {
            break;
        }
        const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
        const __m256i offsets = _mm256_sub_epi32(from, _mm256_set1_epi32(first));
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + first));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permutevar8x32_epi32(pixels, offsets));
    }
    for (; x < cx; ++x) {
        out[x] = in[columns[x]];
    }
}
#endif

} // namespace enlarge
