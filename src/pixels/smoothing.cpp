#include "pixels/smoothing.h"

#include "pixels/cpu_features.h"
#include "pixels/enlarge.h"
#include "pixels/smoothing_passes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace smoothing {
namespace {

using namespace passes;

#if defined(__SSE2__)
// The column sums of a block of four pixels, four 16-bit lanes a pixel (the fourth byte's
// lane rides along): X holds pixels 0 and 1 of the block, Y pixels 2 and 3.
struct Block {
    __m128i X, Y;
};

// The block's sums one row down: plus the entering row's bytes, minus the leaving row's.
Block Rise(uint16_t* columns, const uint8_t* entering, const uint8_t* leaving) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entering));
    const __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving));
    auto* c = reinterpret_cast<__m128i*>(columns);
    __m128i x = _mm_add_epi16(_mm_loadu_si128(c), _mm_unpacklo_epi8(in, zero));
    __m128i y = _mm_add_epi16(_mm_loadu_si128(c + 1), _mm_unpackhi_epi8(in, zero));
    x = _mm_sub_epi16(x, _mm_unpacklo_epi8(out, zero));
    y = _mm_sub_epi16(y, _mm_unpackhi_epi8(out, zero));
    _mm_storeu_si128(c, x);
    _mm_storeu_si128(c + 1, y);
    return {x, y};
}

// The 3 x 3 box's results from its sums: s / 9.
__m128i NinthOf(__m128i s) {
    return _mm_mulhi_epu16(s, _mm_set1_epi16(static_cast<int16_t>(DivideBy9Multiplier)));
}

// The 5 x 5 box's results from its sums less one, s - 1 (-1 for a sum of 0): (s - 1) / 25,
// signed, so that -1 stays -1 and packs to 0.
__m128i TwentyFifthOfLessOne(__m128i s) {
    s = _mm_mulhi_epi16(s, _mm_set1_epi16(static_cast<int16_t>(DivideBy25Multiplier)));
    return _mm_srai_epi16(s, DivideBy25Shift);
}

// The high pixel of a and the low pixel of b.
__m128i Straddling(__m128i a, __m128i b) {
    return _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(a), _mm_castsi128_pd(b), 1));
}

// The four smoothed pixels of a block from its column sums and its neighbours' nearest.
// Rise for a block of fewer than four pixels at the picture's end, from a copy padded with
// zeros. This and WritePart are kept out of line: inlined into the row's loop, GCC 12 at -O3
// compiled them wrongly (the whole block read here, border pixels written there), as the
// unit tests and valgrind showed; they run at the ends of rows only.
[[gnu::noinline]] Block RisePadded(uint16_t* columns, const uint8_t* entering,
                                   const uint8_t* leaving, size_t enteringPixels,
                                   size_t leavingPixels) {
    uint8_t in[16] = {}, out[16] = {};
    std::memcpy(in, entering, 4 * std::min<size_t>(enteringPixels, 4));
    std::memcpy(out, leaving, 4 * std::min<size_t>(leavingPixels, 4));
    return Rise(columns, in, out);
}

template <int R>
__m128i Smoothed(__m128i previousY, const Block& block, __m128i nextX) {
    const __m128i x = block.X, y = block.Y;
    const __m128i back1 = Straddling(previousY, x); // pixels -1, 0
    const __m128i between = Straddling(x, y);       //         1, 2
    const __m128i ahead1 = Straddling(y, nextX);    //         3, 4
    if constexpr (R == 1) {
        const __m128i sumX = _mm_add_epi16(_mm_add_epi16(back1, x), between);
        const __m128i sumY = _mm_add_epi16(_mm_add_epi16(between, y), ahead1);
        return _mm_packus_epi16(NinthOf(sumX), NinthOf(sumY));
    } else {
        // The one that the weight takes off every sum, taken off the three taps both share.
        const __m128i middle =
            _mm_sub_epi16(_mm_add_epi16(_mm_add_epi16(x, between), y), _mm_set1_epi16(1));
        const __m128i sumX = _mm_add_epi16(middle, _mm_add_epi16(previousY, back1));
        const __m128i sumY = _mm_add_epi16(middle, _mm_add_epi16(ahead1, nextX));
        return _mm_packus_epi16(TwentyFifthOfLessOne(sumX), TwentyFifthOfLessOne(sumY));
    }
}

// One pass over a row of the picture: the window's column sums move down a row, block by
// block, and each block's smoothed pixels are written while its sums are still in registers.
// A block is smoothed once the next one has risen. The row's last, short block is read
// whole, into the next row, which only sums lanes that no written pixel takes; where that
// would read past the picture's end, the entering row's block rises from a copy padded with
// zeros, and so does the leaving row's where it is the picture's last row too.
template <int R>
class Row {
public:
    Row(uint16_t* columns, const uint8_t* entering, const uint8_t* leaving, int32_t cx,
        size_t enteringToEnd, size_t leavingToEnd)
        : Columns(columns), Entering(entering), Leaving(leaving), Cx(cx),
          Blocks((static_cast<size_t>(cx) + 3) / 4),
          Direct(std::min({Blocks, enteringToEnd / 4, leavingToEnd / 4})) {}

    Block RiseAt(size_t k) const {
        if (k < Direct) {
            return Rise(Columns + 16 * k, Entering + 16 * k, Leaving + 16 * k);
        }
        if (k >= Blocks) {
            return {_mm_setzero_si128(), _mm_setzero_si128()};
        }
        const size_t pixels = static_cast<size_t>(Cx) - 4 * k;
        return RisePadded(Columns + 16 * k, Entering + 16 * k, Leaving + 16 * k, pixels, pixels);
    }

    // Only the column sums: while the window fills.
    void RiseOnly() const {
        for (size_t k = 0; k < Blocks; ++k) {
            RiseAt(k);
        }
    }

    // flips, when not null, holds a whole number of blocks.
    void Smooth(uint32_t* out, const uint32_t* flips) const {
        // Blocks [1, whole) lie within [R, cx - R); the others are written pixel by pixel.
        const size_t whole = (static_cast<size_t>(Cx) - R) / 4;
        __m128i previousY = _mm_setzero_si128();
        Block block = RiseAt(0);
        for (size_t b = 0; b < Blocks; ++b) {
            const Block next = RiseAt(b + 1);
            __m128i pixels = Smoothed<R>(previousY, block, next.X);
            if (flips) {
                pixels = _mm_xor_si128(
                    pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(flips + 4 * b)));
            }
            if (b >= 1 && b < whole) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * b), pixels);
            } else {
                WritePart(out, b, pixels);
            }
            previousY = block.Y;
            block = next;
        }
    }

private:
    // Only the block's pixels in [R, cx - R); out of line, see RisePadded.
    [[gnu::noinline]] void WritePart(uint32_t* out, size_t b, __m128i pixels) const {
        uint32_t part[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(part), pixels);
        const size_t first = 4 * b;
        const size_t to = std::min<size_t>(first + 4, static_cast<size_t>(Cx - R));
        for (size_t x = std::max<size_t>(first, R); x < to; ++x) {
            out[x] = part[x - first];
        }
    }

    uint16_t* Columns;
    const uint8_t* Entering;
    const uint8_t* Leaving;
    int32_t Cx;
    size_t Blocks; // of four pixels, the last one short when cx is not a multiple of 4
    size_t Direct; // the blocks read in place
};
#else
// Without SSE2: the column sums in pixel order, one lane a byte, and every tap along the row.
template <int R>
class Row {
public:
    Row(uint16_t* columns, const uint8_t* entering, const uint8_t* leaving, int32_t cx, size_t,
        size_t)
        : Columns(columns), Entering(entering), Leaving(leaving), Cx(cx) {}

    void RiseOnly() {
        for (size_t b = 0; b < 4 * static_cast<size_t>(Cx); ++b) {
            Columns[b] = static_cast<uint16_t>(Columns[b] + Entering[b] - Leaving[b]);
        }
    }

    void Smooth(uint32_t* out, const uint32_t* flips) {
        RiseOnly();
        auto* bytes = reinterpret_cast<uint8_t*>(out);
        const auto* flipBytes = reinterpret_cast<const uint8_t*>(flips);
        for (size_t b = 4 * R; b < 4 * static_cast<size_t>(Cx - R); ++b) {
            uint32_t s = 0;
            for (int t = -R; t <= R; ++t) {
                s += Columns[b + 4 * t];
            }
            const uint32_t value = R == 1 ? SimpleFromSum(s) : ComplexFromSum(s);
            bytes[b] = static_cast<uint8_t>(flips ? value ^ flipBytes[b] : value);
        }
    }

private:
    uint16_t* Columns;
    const uint8_t* Entering;
    const uint8_t* Leaving;
    int32_t Cx;
};
#endif

// A separable box: running column sums over the rows of the window, then the taps along
// each row, in one pass a row. Same result as summing every tap, since all sums are exact
// integers. Where the window holds the same rows as for the row above, as in the middle of
// a tall enlarged pixel, the row above's pixels are the answer.
template <int R>
void Box(const BoxJob& job) {
    const int32_t cx = job.Cx;
    const size_t zerosToEnd = ColumnLanes(cx) / 4; // pixels of zero bytes
    const auto row = [&job](int32_t y) { return reinterpret_cast<const uint8_t*>(job.Rows[y]); };
    const auto toEnd = [&job](int32_t y) { return static_cast<size_t>(job.End - job.Rows[y]); };
    const auto flips = [&job](int32_t y) { return job.Flips ? job.Flips[y] : nullptr; };
    for (int32_t y = 0; y < 2 * R; ++y) {
        Row<R>(job.Columns, row(y), job.Zeros, cx, toEnd(y), zerosToEnd).RiseOnly();
    }
    for (int32_t y = R; y < job.Cy - R; ++y) {
        uint32_t* const out = job.Dst + static_cast<size_t>(y) * cx;
        if (y > R && job.Rows[y + R] == job.Rows[y - R - 1] && flips(y) == flips(y - 1)) {
            std::memcpy(out + R, out - cx + R, 4 * static_cast<size_t>(cx - 2 * R));
            continue;
        }
        const bool full = y > R;
        Row<R>(job.Columns, row(y + R), full ? row(y - R - 1) : job.Zeros, cx, toEnd(y + R),
               full ? toEnd(y - R - 1) : zerosToEnd)
            .Smooth(out, flips(y));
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

using BoxKernel = void (*)(const BoxJob&);

// Each source row the table names, enlarged once by the columns, for a kernel that reads
// enlarged rows: into the scratch, with a table of its own.
BoxRows EnlargedRows(const BoxRows& src, int32_t cx, int32_t cy, Scratch& scratch) {
    const enlarge::RowKernel row = enlarge::ChosenRow();
    const size_t width = static_cast<size_t>(cx);
    scratch.Enlarged.resize(width * static_cast<size_t>(cy));
    scratch.Rows.resize(static_cast<size_t>(cy));
    uint32_t* next = scratch.Enlarged.data();
    for (size_t y = 0; y < scratch.Rows.size(); ++y) {
        if (y > 0 && src.Rows[y] == src.Rows[y - 1]) {
            scratch.Rows[y] = scratch.Rows[y - 1];
            continue;
        }
        row(src.Rows[y], src.SourceCx, next, src.ColumnsFrom, cx);
        scratch.Rows[y] = next;
        next += width;
    }
    return {scratch.Rows.data(), scratch.Enlarged.data() + scratch.Enlarged.size(), src.Flips};
}

// The scratch holds the column sums, zero before the first row, the row sums and a row of
// zero bytes. A kernel that does not enlarge rows itself reads them enlarged beforehand.
template <int R, bool KernelEnlarges>
void SmoothBox(const BoxRows& src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch,
               BoxKernel kernel) {
    if (cx < 2 * R + 1 || cy < 2 * R + 1) {
        return;
    }
    const BoxRows rows =
        src.ColumnsFrom && !KernelEnlarges ? EnlargedRows(src, cx, cy, scratch) : src;
    const size_t lanes = ScratchLanes(cx);
    std::vector<uint16_t>& scratchLanes = scratch.Lanes;
    if (scratchLanes.size() < lanes) {
        scratchLanes.resize(lanes);
    }
    std::fill(scratchLanes.begin(), scratchLanes.begin() + static_cast<std::ptrdiff_t>(lanes),
              uint16_t{0});
    kernel({rows.Rows, rows.End, rows.Flips, rows.ColumnsFrom, rows.SourceCx, dst, cx, cy,
            scratchLanes.data(),
            reinterpret_cast<const uint8_t*>(scratchLanes.data() + ZerosAt(cx))});
}

template <int R, BoxKernel Kernel, bool KernelEnlarges>
void RowsOnKernel(const BoxRows& src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch) {
    SmoothBox<R, KernelEnlarges>(src, dst, cx, cy, scratch, Kernel);
}

// A picture of rows of exactly cx pixels, one after another, as rows for a box.
template <int R, BoxKernel Kernel>
void OnContiguous(const uint32_t* src, uint32_t* dst, int32_t cx, int32_t cy, Scratch& scratch) {
    if (cx <= 0 || cy <= 0) {
        return;
    }
    std::vector<const uint32_t*> rows(static_cast<size_t>(cy));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = src + y * static_cast<size_t>(cx);
    }
    SmoothBox<R, false>({rows.data(), src + rows.size() * static_cast<size_t>(cx), nullptr}, dst,
                        cx, cy, scratch, Kernel);
}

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

int BoxRadius(int32_t antiAlias) {
    return antiAlias == 1 || antiAlias == 2 ? antiAlias : 0;
}

RowsRoutine BoxRowsFor(int radius) {
    static const RowsRoutine simple = BoxRowsOn(HasAvx2() ? Path::Avx2 : Path::Sse2, 1);
    static const RowsRoutine complex = BoxRowsOn(HasAvx2() ? Path::Avx2 : Path::Sse2, 2);
    return radius == 1 ? simple : radius == 2 ? complex : nullptr;
}

void FillBorder(uint32_t* dst, int32_t cx, int32_t cy, int radius, const uint32_t* const* flips) {
    if (cx <= 0 || cy <= 0 || radius <= 0) {
        return;
    }
    const size_t width = static_cast<size_t>(cx);
    const auto fill = [&](int32_t y, size_t from, size_t to) {
        uint32_t* const out = dst + static_cast<size_t>(y) * width;
        const uint32_t* const f = flips ? flips[y] : nullptr;
        for (size_t x = from; x < to; ++x) {
            out[x] = f ? f[x] : 0;
        }
    };
    const auto r = static_cast<size_t>(radius);
    for (int32_t y = 0; y < cy; ++y) {
        if (y < radius || y >= cy - radius || width <= 2 * r) {
            fill(y, 0, width);
        } else {
            fill(y, 0, r);
            fill(y, width - r, width);
        }
    }
}

bool PathAvailable(Path path) {
    return path == Path::Sse2 || HasAvx2();
}

RowsRoutine BoxRowsOn(Path path, int radius) {
    if (radius != 1 && radius != 2) {
        return nullptr;
    }
    switch (path) {
    case Path::Sse2:
        return radius == 1 ? RowsOnKernel<1, Box<1>, false> : RowsOnKernel<2, Box<2>, false>;
    case Path::Avx2:
#if defined(OCULANE_AVX2_PATH)
        if (HasAvx2()) {
            return radius == 1 ? RowsOnKernel<1, SimpleAvx2, true>
                               : RowsOnKernel<2, ComplexAvx2, true>;
        }
#endif
        return nullptr;
    }
    return nullptr;
}

SmoothRoutine BoxOn(Path path, int radius) {
    if (radius != 1 && radius != 2) {
        return nullptr;
    }
    switch (path) {
    case Path::Sse2:
        return radius == 1 ? OnContiguous<1, Box<1>> : OnContiguous<2, Box<2>>;
    case Path::Avx2:
#if defined(OCULANE_AVX2_PATH)
        if (HasAvx2()) {
            return radius == 1 ? OnContiguous<1, SimpleAvx2> : OnContiguous<2, ComplexAvx2>;
        }
#endif
        return nullptr;
    }
    return nullptr;
}

} // namespace smoothing
