// The row kernels of the box filters, one set per instruction set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace smoothing::passes {

// floor(x * M / 2^19) equals x / 9 for x <= 9 * 255 and x / 25 for x <= 25 * 255; the
// unit tests check every path against the literal definition on random pictures.
constexpr uint16_t DivideBy9Multiplier = 58255;
constexpr uint16_t DivideBy25Multiplier = 20972;
constexpr int DivideShift = 3; // on top of the 16 bits that a high multiply drops

// columns[b] += add[b] - sub[b] for the bytes [0, n); with sub null, only the addition.
using AccumulateKernel = void (*)(uint16_t* columns, const uint8_t* add, const uint8_t* sub,
                                  size_t n);
// Writes the bytes [first, last) of one destination row from the column sums, which hold
// the sums down the window for every byte of the row.
using WriteKernel = void (*)(const uint16_t* columns, uint8_t* out, size_t first, size_t last);

// Compiled for AVX2 in a translation unit of their own: call only where ProcessorHasAvx2().
// The write kernels need a span of at least MinAvx2Bytes.
void AccumulateAvx2(uint16_t* columns, const uint8_t* add, const uint8_t* sub, size_t n);
void WriteSimpleAvx2(const uint16_t* columns, uint8_t* out, size_t first, size_t last);
void WriteComplexAvx2(const uint16_t* columns, uint8_t* out, size_t first, size_t last);
constexpr size_t MinAvx2Bytes = 32;

} // namespace smoothing::passes
