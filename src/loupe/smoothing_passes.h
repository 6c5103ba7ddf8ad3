// The row loops of the box filters, one per instruction set. SmoothSimple and
// SmoothComplex check the sizes, size the column sums and hand over to one of these.
#pragma once

#include <cstddef>
#include <cstdint>

namespace smoothing::passes {

// floor(x * M / 2^19) equals x / 9 for x <= 9 * 255 and x / 25 for x <= 25 * 255; the
// unit tests check every path against the literal definition on random pictures.
constexpr uint16_t DivideBy9Multiplier = 58255;
constexpr uint16_t DivideBy25Multiplier = 20972;
constexpr int DivideShift = 3; // on top of the 16 bits that a high multiply drops

// Filters the picture of cy rows of rowBytes pixel bytes (stride bytes apart) from src into
// dst; columns has room for rowBytes sums. The picture is at least as large as the box.
using BoxPass = void (*)(const uint8_t* src, uint8_t* dst, size_t stride, size_t rowBytes,
                         int32_t cy, uint16_t* columns);

// Compiled for AVX2 in a translation unit of their own: call only where ProcessorHasAvx2().
// They need rows of at least MinAvx2Bytes output bytes (the row less the two borders).
void SimpleAvx2(const uint8_t* src, uint8_t* dst, size_t stride, size_t rowBytes, int32_t cy,
                uint16_t* columns);
void ComplexAvx2(const uint8_t* src, uint8_t* dst, size_t stride, size_t rowBytes, int32_t cy,
                 uint16_t* columns);
constexpr size_t MinAvx2Bytes = 32;

} // namespace smoothing::passes
