// The smoothing routines of the enlarged view, over 32-bit top-down pixel buffers (a 32-bit
// BI_RGB bitmap): each pixel a uint32_t holding blue, green, red and an unused fourth byte
// in memory order, rows of exactly cx pixels. Each routine reads only the source and writes
// only the destination. The three colour channels are filtered; the fourth byte is never
// read for them, and what the routines leave in it is unspecified, so nothing may depend
// on it. The 3 x 3 and 5 x 5 boxes never touch the border they cannot fill: those pixels of
// the destination keep what they held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace smoothing {

// Working memory the box filters keep between calls, so a paint allocates nothing once the
// loupe has been painted at its current size.
struct Scratch {
    std::vector<uint16_t> Lanes;
    // Where a path does not enlarge rows itself: the rows enlarged, and the table naming them.
    std::vector<uint32_t> Enlarged;
    std::vector<const uint32_t*> Rows;
};

// Copies every pixel.
void SmoothNone(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch);
// Each inner pixel's channel becomes trunc(sum of its 3 x 3 neighbourhood * float(1/9)).
void SmoothSimple(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch);
// Each inner pixel's channel becomes trunc(sum of its 5 x 5 neighbourhood * float(0.04)).
void SmoothComplex(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch);

using SmoothRoutine = void (*)(const uint32_t*, uint32_t*, int32_t, int32_t, Scratch&);

// The box's radius for an AntiAlias value: 1 for the 3 x 3 box, 2 for the 5 x 5 box, 0 for
// none, which every other value means.
int BoxRadius(int32_t antiAlias);

// A picture as the enlarged view's paint hands it to a box: row y of cy is Rows[y], and a
// row the enlargement repeats may be one row given again, as rows of the same buffer. The
// box reads each row's last block of eight pixels whole, up to End where it may go no
// further. On its way out each smoothed row y is XORed with Flips[y], a row of
// FlipRowPixels(cx) pixels, unless that is null (or Flips is): inverted colours and
// pixel mode's grid, drawn while the row is still in the cache.
//
// With ColumnsFrom, the rows are the source's, not yet enlarged: pixel x of a row is the
// row's pixel ColumnsFrom[x] (cx entries, ascending by at most one from each to the next), and each
// row may be read for SourceCx pixels; End is not used. The box enlarges each row as it reads it,
// so the enlarged picture is never written out.
struct BoxRows {
    const uint32_t* const* Rows;
    const uint32_t* End;
    const uint32_t* const* Flips;
    const int32_t* ColumnsFrom = nullptr;
    int32_t SourceCx = 0;
};
constexpr size_t FlipRowPixels(int32_t cx) {
    return 8 * ((static_cast<size_t>(cx) + 7) / 8);
}
using RowsRoutine = void (*)(const BoxRows& src, uint32_t* dst, int32_t cx, int32_t cy,
                             Scratch& scratch);

// The 3 x 3 (radius 1) or 5 x 5 (radius 2) box over such rows, on the path SmoothSimple and
// SmoothComplex take; like them it leaves the border alone.
RowsRoutine BoxRowsFor(int radius);

// The border a box of this radius leaves alone, written as the black the views show there,
// XORed with each row's flips as the smoothed rows are.
void FillBorder(uint32_t* dst, int32_t cx, int32_t cy, int radius, const uint32_t* const* flips);

// The instruction sets the box filters are written for. SSE2 is the baseline every build
// runs (plain C++ where the compiler has no SSE2); SmoothSimple and SmoothComplex take the
// AVX2 path where the processor and the system allow it. Both give the same colours.
enum class Path { Sse2, Avx2 };

// Whether this build has the path and this processor can run it.
bool PathAvailable(Path path);

// The 3 x 3 (radius 1) or 5 x 5 (radius 2) box on one path, for tests and benchmarks;
// null when the path is not available.
SmoothRoutine BoxOn(Path path, int radius);
RowsRoutine BoxRowsOn(Path path, int radius);

// The single-precision weights of the box filters, widened to double.
inline const double SimpleWeight = static_cast<double>(1.0f / 9.0f);
inline const double ComplexWeight = static_cast<double>(0.04f);

// trunc(s * weight) depends on the tap sum alone. The weights lie just off the exact
// fractions: 1/9 slightly above, so s * weight truncates to s / 9 for every reachable sum,
// and 0.04 slightly below, so a multiple of 25 lands just short and s * weight truncates
// to (s - 1) / 25. The unit tests check both identities for every sum the boxes can make.
constexpr uint32_t SimpleFromSum(uint32_t s) {
    return s / 9;
}
constexpr uint32_t ComplexFromSum(uint32_t s) {
    return s == 0 ? 0 : (s - 1) / 25;
}

} // namespace smoothing
