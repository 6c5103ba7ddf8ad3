// The box filters on AVX2, blocks of eight pixels a step, and the XOR passes of inverted
// colours and pixel mode, 32 bytes a step. This file alone is compiled with
// -mavx2, and the program calls it only after asking the processor, so it may hold nothing
// that the rest of the program could share: no templates or inline functions from headers,
// whose one kept copy might then be this one.
#include "pixels/smoothing_passes.h"

#include <cstring>
#include <immintrin.h>

namespace smoothing::passes {
namespace {

// std::min is a template from a header: see above.
size_t Least(size_t a, size_t b) {
    return a < b ? a : b;
}

// A block of eight pixels as sums in 16-bit lanes, four a pixel (the fourth byte's lane rides
// along), in the order that unpacking a 32-byte load gives, which packing puts back: X holds
// pixels 0, 1 | 4, 5 of the block and Y pixels 2, 3 | 6, 7.
struct Block {
    __m256i X, Y;
};

// The 3 x 3 box's results from its sums: s / 9.
__m256i NinthOf(__m256i s) {
    return _mm256_mulhi_epu16(s, _mm256_set1_epi16(static_cast<int16_t>(DivideBy9Multiplier)));
}

// The 5 x 5 box's results from its sums less one, s - 1 (-1 for a sum of 0): (s - 1) / 25,
// signed, so that -1 stays -1 and packs to 0.
__m256i TwentyFifthOfLessOne(__m256i s) {
    s = _mm256_mulhi_epi16(s, _mm256_set1_epi16(static_cast<int16_t>(DivideBy25Multiplier)));
    return _mm256_srai_epi16(s, DivideBy25Shift);
}

// The sums along the row of a block of pixels and its neighbours' nearest: the pixels 1 and 2
// to each side put in place by lane shuffles (2 pixels are a 128-bit half, 1 pixel half of
// that).
template <int R>
Block AlongRow(__m256i previousY, const Block& block, __m256i nextX) {
    const __m256i x = block.X, y = block.Y;
    const __m256i back2 = _mm256_permute2x128_si256(previousY, y, 0x21); // -2, -1 | 2, 3
    const __m256i ahead2 = _mm256_permute2x128_si256(x, nextX, 0x21);    //  4,  5 | 8, 9
    const __m256i back1 = _mm256_alignr_epi8(x, back2, 8);               // -1,  0 | 3, 4
    const __m256i between = _mm256_alignr_epi8(y, x, 8);                 //  1,  2 | 5, 6
    const __m256i ahead1 = _mm256_alignr_epi8(ahead2, y, 8);             //  3,  4 | 7, 8
    if constexpr (R == 1) {
        return {_mm256_add_epi16(_mm256_add_epi16(back1, x), between),
                _mm256_add_epi16(_mm256_add_epi16(between, y), ahead1)};
    } else {
        const __m256i middle = _mm256_add_epi16(_mm256_add_epi16(x, between), y);
        return {_mm256_add_epi16(middle, _mm256_add_epi16(back2, back1)),
                _mm256_add_epi16(middle, _mm256_add_epi16(ahead1, ahead2))};
    }
}

// Blocks that reach into the border are stored through a mask of the pixels in [R, cx - R).
__m256i InsideMask(size_t first, int32_t from, int32_t to) {
    const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(first)),
                                       _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i fromOn = _mm256_cmpgt_epi32(x, _mm256_set1_epi32(from - 1));
    const __m256i beforeTo = _mm256_cmpgt_epi32(_mm256_set1_epi32(to), x);
    return _mm256_and_si256(fromOn, beforeTo);
}

// The box is separable, and its sums are exact integers: the taps along each row first, once
// for each row of the picture however many lines show it, kept while the window holds the
// row; then down the columns, where each line of the result adds the entering row's sums
// and takes the leaving row's off the window's, and divides. Each line is a pass over the
// window's sums with a load of two rows' sums, a division and a pack per eight pixels, and
// its flips are XORed on the way out.
template <int R>
class Window {
public:
    explicit Window(const BoxJob& job)
        : Job(job), Blocks((static_cast<size_t>(job.Cx) + 7) / 8), Lanes(32 * Blocks),
          Sums(job.Columns), Kept(job.Columns + Lanes) {
        // The 5 x 5 box divides its sums less one: the window starts at -1.
        const __m256i start = _mm256_set1_epi16(R == 2 ? -1 : 0);
        for (size_t k = 0; k < 2 * Blocks; ++k) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(Sums) + k, start);
        }
        for (const uint32_t*& row : Rows) {
            row = nullptr;
        }
    }

    // The row sums of picture row y, made where the window does not keep them yet.
    const uint16_t* SumsOf(int32_t y) {
        const uint32_t* row = Job.Rows[y];
        for (size_t slot = 0; slot < RowSumRows; ++slot) {
            if (Rows[slot] == row) {
                return Kept + slot * Lanes;
            }
        }
        // Into a slot of a row the window no longer holds: of the 2R + 1 rows from y - 2R.
        size_t slot = 0;
        while (slot < RowSumRows && Rows[slot] && InWindow(Rows[slot], y)) {
            ++slot;
        }
        Rows[slot] = row;
        uint16_t* sums = Kept + slot * Lanes;
        SumAlong(row, Job.ColumnsFrom ? 0 : static_cast<size_t>(Job.End - row), sums);
        return sums;
    }

    // The window's sums one row down: plus entering, minus leaving (null while it fills).
    void Add(const uint16_t* entering, const uint16_t* leaving) const {
        auto* window = reinterpret_cast<__m256i*>(Sums);
        const auto* in = reinterpret_cast<const __m256i*>(entering);
        const auto* out = reinterpret_cast<const __m256i*>(leaving);
        for (size_t k = 0; k < 2 * Blocks; ++k) {
            __m256i sum =
                _mm256_add_epi16(_mm256_loadu_si256(window + k), _mm256_loadu_si256(in + k));
            if (leaving) {
                sum = _mm256_sub_epi16(sum, _mm256_loadu_si256(out + k));
            }
            _mm256_storeu_si256(window + k, sum);
        }
    }

    // Line y of the result from the window as it stands, flipped when flips is not null.
    void Write(uint32_t* line, const uint16_t* entering, const uint16_t* leaving,
               const uint32_t* flips) const {
        const size_t whole = (static_cast<size_t>(Job.Cx) - R) / 8;
        auto* window = reinterpret_cast<__m256i*>(Sums);
        const auto* in = reinterpret_cast<const __m256i*>(entering);
        const auto* out = reinterpret_cast<const __m256i*>(leaving);
        for (size_t b = 0; b < Blocks; ++b) {
            __m256i x = _mm256_add_epi16(_mm256_loadu_si256(window + 2 * b),
                                         _mm256_loadu_si256(in + 2 * b));
            __m256i y = _mm256_add_epi16(_mm256_loadu_si256(window + 2 * b + 1),
                                         _mm256_loadu_si256(in + 2 * b + 1));
            if (leaving) {
                x = _mm256_sub_epi16(x, _mm256_loadu_si256(out + 2 * b));
                y = _mm256_sub_epi16(y, _mm256_loadu_si256(out + 2 * b + 1));
            }
            _mm256_storeu_si256(window + 2 * b, x);
            _mm256_storeu_si256(window + 2 * b + 1, y);
            __m256i pixels =
                R == 1 ? _mm256_packus_epi16(NinthOf(x), NinthOf(y))
                       : _mm256_packus_epi16(TwentyFifthOfLessOne(x), TwentyFifthOfLessOne(y));
            if (flips) {
                pixels = _mm256_xor_si256(
                    pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(flips + 8 * b)));
            }
            auto* at = reinterpret_cast<__m256i*>(line + 8 * b);
            if (b >= 1 && b < whole) {
                _mm256_storeu_si256(at, pixels);
            } else {
                _mm256_maskstore_epi32(reinterpret_cast<int*>(at), InsideMask(8 * b, R, Job.Cx - R),
                                       pixels);
            }
        }
    }

private:
    bool InWindow(const uint32_t* row, int32_t y) const {
        for (int32_t from = y - 2 * R - 1; from < y; ++from) {
            if (from >= 0 && Job.Rows[from] == row) {
                return true;
            }
        }
        return false;
    }

    // Block k of a row of pixels, as 16-bit lanes; the row's last, short block is read whole
    // where the picture goes on after it, from a copy padded with zeros where it does not.
    // A source row is enlarged on the way: eight pixels copy from at most eight source pixels
    // in a row, since the columns rise by at most one, by one load and one permutation.
    Block PixelsAt(const uint32_t* row, size_t direct, size_t k) const {
        __m256i pixels = _mm256_setzero_si256();
        const size_t first = 8 * k;
        const size_t cx = static_cast<size_t>(Job.Cx);
        if (Job.ColumnsFrom && k < Blocks) {
            const int32_t from = Job.ColumnsFrom[first];
            if (first + 8 <= cx && from + 8 <= Job.SourceCx) {
                const __m256i offsets = _mm256_sub_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Job.ColumnsFrom + first)),
                    _mm256_set1_epi32(from));
                pixels = _mm256_permutevar8x32_epi32(
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + from)), offsets);
            } else {
                uint32_t padded[8] = {};
                for (size_t x = first; x < first + 8 && x < cx; ++x) {
                    padded[x - first] = row[Job.ColumnsFrom[x]];
                }
                pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(padded));
            }
        } else if (k < direct) {
            pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
        } else if (k < Blocks) {
            uint32_t padded[8] = {};
            for (size_t x = first; x < cx; ++x) {
                padded[x - first] = row[x];
            }
            pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(padded));
        }
        const __m256i zero = _mm256_setzero_si256();
        return {_mm256_unpacklo_epi8(pixels, zero), _mm256_unpackhi_epi8(pixels, zero)};
    }

    // The sums along a row, block by block; the row's pixels beyond its ends count as 0, which
    // only the border, never written, sees.
    void SumAlong(const uint32_t* row, size_t pixelsToEnd, uint16_t* sums) const {
        const size_t direct = Least(Blocks, pixelsToEnd / 8);
        auto* to = reinterpret_cast<__m256i*>(sums);
        __m256i previousY = _mm256_setzero_si256();
        Block block = PixelsAt(row, direct, 0);
        for (size_t b = 0; b < Blocks; ++b) {
            const Block next = PixelsAt(row, direct, b + 1);
            const Block along = AlongRow<R>(previousY, block, next.X);
            _mm256_storeu_si256(to + 2 * b, along.X);
            _mm256_storeu_si256(to + 2 * b + 1, along.Y);
            previousY = block.Y;
            block = next;
        }
    }

    const BoxJob& Job;
    size_t Blocks;  // of eight pixels, the last one short when cx is not a multiple of 8
    size_t Lanes;   // of a row's sums
    uint16_t* Sums; // the window's, down the columns
    uint16_t* Kept; // RowSumRows rows of sums along a row
    const uint32_t* Rows[RowSumRows];
};

// The 5 x 5 box's "less one" where it sums down the columns first: a -1 in the sums of every
// fifth column, of which any five columns in a row hold exactly one. The lanes of a block by
// its first column's remainder by 5, in the order of Block.
struct LessOneLanes {
    int16_t X[16], Y[16];
};
constexpr LessOneLanes LessOneFor(int remainder) {
    LessOneLanes lanes{};
    for (int lane = 0; lane < 16; ++lane) {
        // X holds pixels 0, 1 | 4, 5 of the block, Y pixels 2, 3 | 6, 7; four lanes a pixel.
        const int pixel = (lane / 8) * 4 + (lane % 8) / 4;
        lanes.X[lane] = (remainder + pixel) % 5 == 0 ? -1 : 0;
        lanes.Y[lane] = (remainder + pixel + 2) % 5 == 0 ? -1 : 0;
    }
    return lanes;
}
constexpr LessOneLanes LessOneFrom[5] = {LessOneFor(0), LessOneFor(1), LessOneFor(2), LessOneFor(3),
                                         LessOneFor(4)};

// Where no row is enlarged on the way, the 5 x 5 box goes down the picture in strips of S
// blocks, the strip's column sums and its neighbours' nearest halves held in registers: a
// line then loads the entering and the leaving row's pixels and its flips, and stores its
// result, with no sums written out; down the columns first, the taps along the line then
// take the column sums. The 3 x 3 box keeps the window: strips for it too would add half as
// much code again, and the program's size counts.
template <int S, bool Edge>
class Strip {
    static constexpr int R = 2;

public:
    Strip(const BoxJob& job, size_t first)
        : Job(job), First(first), Blocks((static_cast<size_t>(job.Cx) + 7) / 8),
          Cx(static_cast<size_t>(job.Cx)) {}

    void Run() {
        // The neighbours' halves nearest the strip: block -1's Y and block S's X.
        __m256i leftY = Start(First - 1).Y;
        Block sums[S];
        for (int j = 0; j < S; ++j) {
            sums[j] = Start(First + j);
        }
        __m256i rightX = Start(First + S).X;
        const uint32_t* const zeros = reinterpret_cast<const uint32_t*>(Job.Zeros);
        const uint32_t* const* const rows = Job.Rows;
        const uint32_t* const* const flipRows = Job.Flips;
        const int32_t cy = Job.Cy;
        const uint32_t* flipsAbove = nullptr;
        for (int32_t y = 0; y < cy; ++y) {
            const uint32_t* entering = rows[y];
            const uint32_t* leaving = y > 2 * R ? rows[y - 2 * R - 1] : zeros;
            // The line whose window row y completes; the lines before R are the border's.
            const int32_t line = y - R;
            uint32_t* const out = line >= R ? Job.Dst + static_cast<size_t>(line) * Cx : nullptr;
            const uint32_t* flips = flipRows && line >= 0 ? flipRows[line] : nullptr;
            if (line > R && entering == leaving && flips == flipsAbove) {
                CopyFromAbove(out);
                continue;
            }
            flipsAbove = flips;
            leftY = _mm256_add_epi16(leftY, RiseHigh(entering, leaving, First - 1));
            for (int j = 0; j < S; ++j) {
                sums[j].X = _mm256_add_epi16(sums[j].X, RiseLow(entering, leaving, First + j));
                sums[j].Y = _mm256_add_epi16(sums[j].Y, RiseHigh(entering, leaving, First + j));
            }
            rightX = _mm256_add_epi16(rightX, RiseLow(entering, leaving, First + S));
            if (out) {
                for (int j = 0; j < S; ++j) {
                    const Block along = AlongRow<R>(j == 0 ? leftY : sums[j - 1].Y, sums[j],
                                                    j + 1 < S ? sums[j + 1].X : rightX);
                    Store(out, First + j, along, flips);
                }
            }
        }
    }

private:
    // The column sums before the first row: -1 in every fifth column.
    static Block Start(size_t block) {
        const int64_t column = 8 * static_cast<int64_t>(block); // block -1 wraps round to -1
        const LessOneLanes& lanes = LessOneFrom[(column % 5 + 5) % 5];
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.X)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.Y))};
    }

    // A row's block of eight pixels; 0 outside the picture, and the row's last, short block
    // from a copy padded with zeros where the picture ends with it. Only the first and the
    // last strip need to ask.
    __m256i PixelsAt(const uint32_t* row, size_t block) const {
        const size_t first = 8 * block;
        if (!Edge) {
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
        }
        if (block >= Blocks) { // block -1 wraps round to a large index
            return _mm256_setzero_si256();
        }
        if (first + 8 <= Cx || row + first + 8 <= Job.End) {
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
        }
        return Padded(row + first, Cx - first);
    }

    // Out of line: it runs at the end of a few rows, and the program's size counts.
    [[gnu::noinline]] static __m256i Padded(const uint32_t* pixels, size_t n) {
        uint32_t padded[8] = {};
        for (size_t x = 0; x < n; ++x) {
            padded[x] = pixels[x];
        }
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(padded));
    }

    // The entering pixels less the leaving ones, as X and as Y: each pair of bytes by one
    // multiply-add with (1, -1).
    __m256i RiseLow(const uint32_t* entering, const uint32_t* leaving, size_t block) const {
        return _mm256_maddubs_epi16(
            _mm256_unpacklo_epi8(PixelsAt(entering, block), PixelsAt(leaving, block)),
            _mm256_set1_epi16(static_cast<int16_t>(0xFF01)));
    }
    __m256i RiseHigh(const uint32_t* entering, const uint32_t* leaving, size_t block) const {
        return _mm256_maddubs_epi16(
            _mm256_unpackhi_epi8(PixelsAt(entering, block), PixelsAt(leaving, block)),
            _mm256_set1_epi16(static_cast<int16_t>(0xFF01)));
    }

    void Store(uint32_t* line, size_t b, const Block& along, const uint32_t* flips) const {
        __m256i pixels =
            _mm256_packus_epi16(TwentyFifthOfLessOne(along.X), TwentyFifthOfLessOne(along.Y));
        if (flips) {
            pixels = _mm256_xor_si256(
                pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(flips + 8 * b)));
        }
        auto* at = reinterpret_cast<__m256i*>(line + 8 * b);
        if (!Edge || (b >= 1 && 8 * b + 8 <= Cx - R)) {
            _mm256_storeu_si256(at, pixels);
        } else {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(at),
                                   InsideMask(8 * b, R, static_cast<int32_t>(Cx) - R), pixels);
        }
    }

    // The strip's part of a line whose window holds the same rows as the line above's.
    void CopyFromAbove(uint32_t* line) const {
        const size_t from = First == 0 ? R : 8 * First;
        const size_t to = 8 * (First + S) < Cx - R ? 8 * (First + S) : Cx - R;
        if (from < to) { // a last block may lie in the border alone
            std::memcpy(line + from, line - Cx + from, 4 * (to - from));
        }
    }

    const BoxJob& Job;
    size_t First;  // the strip's first block
    size_t Blocks; // of the row
    size_t Cx;
};

// Strips of six blocks hold their sums in registers best, and the loads of the neighbours'
// pixels add a sixth. A strip reads its neighbours' blocks whole: the first block, and the
// blocks left at the end, where the picture may end within their neighbours, go in strips of
// one block that ask.
void Strips(const BoxJob& job) {
    const size_t cx = static_cast<size_t>(job.Cx);
    const size_t blocks = (cx + 7) / 8;
    Strip<1, true>(job, 0).Run();
    size_t first = 1;
    for (; 8 * (first + 6 + 1) <= cx; first += 6) {
        Strip<6, false>(job, first).Run();
    }
    for (; first < blocks; ++first) {
        Strip<1, true>(job, first).Run();
    }
}

// As the SSE2 path's Box, which says why a line may be a copy of the one above.
template <int R>
void Box(const BoxJob& job) {
    if constexpr (R == 2) {
        if (!job.ColumnsFrom) {
            Strips(job);
            return;
        }
    }
    const int32_t cx = job.Cx;
    const auto flips = [&job](int32_t y) { return job.Flips ? job.Flips[y] : nullptr; };
    Window<R> window(job);
    for (int32_t y = 0; y < 2 * R; ++y) {
        window.Add(window.SumsOf(y), nullptr);
    }
    for (int32_t y = R; y < job.Cy - R; ++y) {
        uint32_t* const out = job.Dst + static_cast<size_t>(y) * cx;
        if (y > R && job.Rows[y + R] == job.Rows[y - R - 1] && flips(y) == flips(y - 1)) {
            std::memcpy(out + R, out - cx + R, 4 * static_cast<size_t>(cx - 2 * R));
            continue;
        }
        // The leaving row's sums first: the entering row's may take the slot of a row that
        // left before it.
        const uint16_t* leaving = y > R ? window.SumsOf(y - R - 1) : nullptr;
        window.Write(out, window.SumsOf(y + R), leaving, flips(y));
    }
}

} // namespace

void SimpleAvx2(const BoxJob& job) {
    Box<1>(job);
}

void ComplexAvx2(const BoxJob& job) {
    Box<2>(job);
}

void XorEachAvx2(const uint32_t* in, uint32_t* out, size_t n, uint32_t value) {
    size_t i = 0;
    const __m256i v = _mm256_set1_epi32(static_cast<int32_t>(value));
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_xor_si256(p, v));
    }
    for (; i < n; ++i) {
        out[i] = in[i] ^ value;
    }
}

void XorRowAvx2(const uint32_t* in, uint32_t* out, const uint32_t* flips, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(flips + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_xor_si256(p, f));
    }
    for (; i < n; ++i) {
        out[i] = in[i] ^ flips[i];
    }
}

} // namespace smoothing::passes
