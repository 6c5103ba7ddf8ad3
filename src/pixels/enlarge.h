// The enlarged view's picture: each source pixel repeated over the columns and rows that show
// it, by a mapping worked out beforehand, over top-down 32-bit pixels (B, G, R and a fourth
// byte, copied as it is).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Destination pixel (x, y) of the cx x cy picture dst becomes source pixel
// (columns[x], rows[y]) of src, whose rows lie srcStride pixels apart and may be read for
// srcCx pixels each; dst's rows are exactly cx pixels. columns holds cx entries, ascending by
// at most one from each to the next, and rows cy; each names a pixel of src. A row whose
// source row is the one above's is a copy of that row. Nothing is written for an empty size.
void Enlarge(const uint32_t* src, size_t srcStride, int32_t srcCx, uint32_t* dst, int32_t cx,
             int32_t cy, const std::vector<int32_t>& columns, const std::vector<int32_t>& rows);

namespace enlarge {

// One destination row of the enlargement, for the columns [0, cx), from a source row that may
// be read for inCx pixels: the kernel of each instruction set. The AVX2 one, in a translation
// unit of its own and only in builds for x86, runs only where Avx2Available().
void RowPortable(const uint32_t* in, int32_t inCx, uint32_t* out, const int32_t* columns,
                 int32_t cx);
void RowAvx2(const uint32_t* in, int32_t inCx, uint32_t* out, const int32_t* columns, int32_t cx);

using RowKernel = void (*)(const uint32_t* in, int32_t inCx, uint32_t* out, const int32_t* columns,
                           int32_t cx);
// The AVX2 kernel where this build has it and this processor can run it; null otherwise.
RowKernel Avx2Row();
// The kernel this processor runs: the AVX2 one where it can, else the portable one.
RowKernel ChosenRow();

} // namespace enlarge
