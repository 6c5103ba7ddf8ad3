#include "pixels/colour_inversion.h"

#include "pixels/pixel_xor.h"

#include <cstddef>

void InvertColours(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    // Rows have no padding, so the picture is one run of pixels. 255 - v is the complement
    // of v's eight bits. The fourth byte keeps what it held: flipping the colours alone
    // costs the same one XOR.
    constexpr uint32_t Colours = 0x00FFFFFF;
    pixel_xor::Chosen().Each(src, dst, static_cast<size_t>(cx) * static_cast<size_t>(cy), Colours);
}
