// The box filters' kernels, one set per instruction set, and what they share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace smoothing::passes {

// Division by a high multiply: floor(x * 7282 / 2^16) equals x / 9 for x <= 9 * 255, and
// floor(x * 20972 / 2^19) equals x / 25 for x <= 25 * 255, also in signed 16-bit lanes,
// where -1 stays -1 and packs to 0. The unit tests check every path against the literal
// definition on random pictures.
constexpr uint16_t DivideBy9Multiplier = 7282;
constexpr uint16_t DivideBy25Multiplier = 20972;
constexpr int DivideBy25Shift = 3; // on top of the 16 bits that a high multiply drops

// The scratch a box needs for a row of cx pixels, in 16-bit lanes: the column sums of the
// window, four lanes a pixel, for the row rounded up to whole blocks of eight pixels; the
// sums along the rows the window holds, as many lanes a row, for the AVX2 path; and a row of
// zero bytes as long, which leaves the window while it fills. Either path's kernels keep the
// sums in an order of their own.
constexpr size_t ColumnLanes(int32_t cx) {
    return 32 * ((static_cast<size_t>(cx) + 7) / 8);
}
constexpr size_t RowSumRows = 6; // the most rows the 5 x 5 box's window and a leaving row hold
constexpr size_t ZerosAt(int32_t cx) {
    return ColumnLanes(cx) * (1 + RowSumRows);
}
constexpr size_t ScratchLanes(int32_t cx) {
    return ZerosAt(cx) + ColumnLanes(cx) / 2;
}

// What a box's kernel works on: the rows and flips of BoxRows, the cx x cy destination, and
// its scratch: columns holds ZerosAt(cx) lanes and zeros ColumnLanes(cx) / 2 lanes of zero
// bytes. cx and cy are at least the box's side.
struct BoxJob {
    const uint32_t* const* Rows;
    const uint32_t* End;
    const uint32_t* const* Flips;
    const int32_t* ColumnsFrom; // null, or the rows' columns, as in BoxRows
    int32_t SourceCx;
    uint32_t* Dst;
    int32_t Cx, Cy;
    uint16_t* Columns;
    const uint8_t* Zeros;
};

// A whole box over the picture, on AVX2, which enlarges rows itself where the job has
// ColumnsFrom: compiled in a translation unit of its own, so call only where ProcessorHasAvx2().
void SimpleAvx2(const BoxJob& job);
void ComplexAvx2(const BoxJob& job);

// The XOR passes of inverted colours and pixel mode on AVX2, likewise only where
// ProcessorHasAvx2(): out[i] = in[i] ^ value, and out[i] = in[i] ^ flips[i], for [0, n).
void XorEachAvx2(const uint32_t* in, uint32_t* out, size_t n, uint32_t value);
void XorRowAvx2(const uint32_t* in, uint32_t* out, const uint32_t* flips, size_t n);

} // namespace smoothing::passes
