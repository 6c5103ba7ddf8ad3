#include "pixels/colour_inversion.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t ColourBits = 0x00FFFFFF; // blue, green and red

} // namespace

void InvertColours(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    // Rows have no padding, so the picture is one run of pixels. 255 - v is the complement
    // of v's eight bits. The fourth byte keeps what it held: flipping the colours alone
    // costs the same one XOR.
    const size_t pixels = static_cast<size_t>(cx) * static_cast<size_t>(cy);
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i colours = _mm_set1_epi32(static_cast<int32_t>(ColourBits));
    for (; i + 4 <= pixels; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_xor_si128(v, colours));
    }
#endif
    for (; i < pixels; ++i) {
        dst[i] = src[i] ^ ColourBits;
    }
}
