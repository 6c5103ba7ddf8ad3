#include "pixels/cpu_features.h"
#include "pixels/smoothing.h"
#include "unit/smoothing_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace smoothing;

namespace {

// A picture of 32-bit pixels: blue, green, red and the unused fourth byte in memory order.
using Buffer = std::vector<uint32_t>;

Buffer RandomBuffer(int cx, int cy, std::mt19937& rng) {
    Buffer b(static_cast<size_t>(cx) * cy);
    for (auto& pixel : b) {
        pixel = static_cast<uint32_t>(rng());
    }
    return b;
}

// Channel k of pixel (x, y), the byte in memory.
uint8_t& At(Buffer& b, int cx, int x, int y, int k) {
    return reinterpret_cast<uint8_t*>(b.data())[4 * (static_cast<size_t>(y) * cx + x) + k];
}

constexpr uint32_t ColourBits = 0x00FFFFFF; // blue, green and red; the fourth byte is free

// The same picture with other garbage in every fourth byte.
Buffer WithOtherFourthBytes(Buffer b, std::mt19937& rng) {
    for (auto& pixel : b) {
        pixel = (pixel & ColourBits) | (static_cast<uint32_t>(rng()) << 24);
    }
    return b;
}

// Where actual and expected part: the three channels of every pixel the box writes, and
// every byte of every border pixel, which must keep what it held. Empty when they agree.
std::string Difference(const Buffer& actual, const Buffer& expected, int cx, int cy, int r) {
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            const size_t i = static_cast<size_t>(y) * cx + x;
            const bool inner = x >= r && x < cx - r && y >= r && y < cy - r;
            const uint32_t mask = inner ? ColourBits : ~uint32_t{0};
            if ((actual[i] ^ expected[i]) & mask) {
                return (testing::Message()
                        << (inner ? "pixel " : "border pixel ") << x << ", " << y << ": "
                        << std::hex << actual[i] << " instead of " << expected[i])
                    .GetString();
            }
        }
    }
    return {};
}

struct Size {
    int Cx;
    int Cy;
};

std::vector<Size> EdgeSizes() {
    std::vector<Size> sizes;
    // 6 to 21 wide: the narrowest rows each path's vector loops take, and their tails.
    const int sides[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21};
    for (int cx : sides) {
        for (int cy : sides) {
            sizes.push_back({cx, cy});
        }
    }
    // Wider rows go in strips of blocks of eight pixels: at 64 and 112 a strip of six just
    // fits, its last neighbour the row's last whole block; other widths leave blocks at the
    // end to strips of one.
    for (Size s : {Size{33, 9}, Size{64, 9}, Size{97, 31}, Size{112, 13}, Size{201, 7},
                   Size{6, 250}, Size{500, 500}, Size{499, 301}}) {
        sizes.push_back(s);
    }
    return sizes;
}

// The filters as the program calls them, and each instruction-set path on its own.
struct Routines {
    const char* Name;
    SmoothRoutine Simple;
    SmoothRoutine Complex;
    RowsRoutine SimpleRows;
    RowsRoutine ComplexRows;
};

Routines RoutinesOn(Path path, const char* name) {
    return {name, BoxOn(path, 1), BoxOn(path, 2), BoxRowsOn(path, 1), BoxRowsOn(path, 2)};
}

class SmoothingPaths : public testing::TestWithParam<Routines> {
protected:
    void SetUp() override {
        if (!GetParam().Simple || !GetParam().Complex || !GetParam().SimpleRows ||
            !GetParam().ComplexRows) {
            GTEST_SKIP() << GetParam().Name << " path: this processor or build lacks it";
        }
    }
    void Simple(const uint32_t* src, uint32_t* dst, int cx, int cy) {
        GetParam().Simple(src, dst, cx, cy, Work);
    }
    void Complex(const uint32_t* src, uint32_t* dst, int cx, int cy) {
        GetParam().Complex(src, dst, cx, cy, Work);
    }
    // Both boxes over rows, each against the literal box over whole, the picture the rows
    // show, with each line's flips then XORed onto the pixels the box writes; the border
    // keeps the noise the destination held.
    void ExpectRowsSmoothedThenFlipped(const BoxRows& rows, const Buffer& whole, int cx, int cy,
                                       const Buffer& noise) {
        for (int r : {1, 2}) {
            Buffer expected = noise, actual = noise;
            (r == 1 ? SmoothSimpleReference : SmoothComplexReference)(whole.data(), expected.data(),
                                                                      cx, cy);
            for (int y = r; y < cy - r; ++y) {
                if (const uint32_t* f = rows.Flips[y]) {
                    for (int x = r; x < cx - r; ++x) {
                        expected[static_cast<size_t>(y) * cx + x] ^= f[x];
                    }
                }
            }
            Scratch work;
            (r == 1 ? GetParam().SimpleRows : GetParam().ComplexRows)(rows, actual.data(), cx, cy,
                                                                      work);
            ASSERT_EQ(Difference(actual, expected, cx, cy, r), "") << "radius " << r;
        }
    }
    Scratch Work;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(
    , SmoothingPaths,
    testing::Values(Routines{"Chosen", SmoothSimple, SmoothComplex, BoxRowsFor(1), BoxRowsFor(2)},
                    RoutinesOn(Path::Sse2, "Sse2"), RoutinesOn(Path::Avx2, "Avx2")),
    [](const testing::TestParamInfo<Routines>& info) { return std::string(info.param.Name); });

TEST(SmoothingWeights, SimpleIsIntegerDivisionByNineForEveryReachableSum) {
    for (uint32_t s = 0; s <= 9 * 255; ++s) {
        ASSERT_EQ(SimpleFromSum(s), static_cast<uint32_t>(s * SimpleWeight)) << s;
    }
}

TEST(SmoothingWeights, ComplexIsOneBelowDivisionByTwentyFiveForEveryReachableSum) {
    for (uint32_t s = 0; s <= 25 * 255; ++s) {
        ASSERT_EQ(ComplexFromSum(s), static_cast<uint32_t>(s * ComplexWeight)) << s;
    }
}

// Channel for channel against the literal definition, borders included: the destination
// starts as noise, and every border pixel the routine must not write has to survive whole.
TEST_P(SmoothingPaths, MatchTheLiteralDefinitionOnRandomPictures) {
    std::mt19937 rng(1234);
    Scratch scratch;
    for (Size size : EdgeSizes()) {
        SCOPED_TRACE(testing::Message() << size.Cx << " x " << size.Cy);
        const Buffer src = RandomBuffer(size.Cx, size.Cy, rng);
        const Buffer noise = RandomBuffer(size.Cx, size.Cy, rng);

        Buffer expected = noise, actual = noise;
        SmoothSimpleReference(src.data(), expected.data(), size.Cx, size.Cy);
        Simple(src.data(), actual.data(), size.Cx, size.Cy);
        ASSERT_EQ(Difference(actual, expected, size.Cx, size.Cy, 1), "") << "3 x 3";

        expected = noise, actual = noise;
        SmoothComplexReference(src.data(), expected.data(), size.Cx, size.Cy);
        Complex(src.data(), actual.data(), size.Cx, size.Cy);
        ASSERT_EQ(Difference(actual, expected, size.Cx, size.Cy, 2), "") << "5 x 5";

        actual = noise;
        SmoothNone(src.data(), actual.data(), size.Cx, size.Cy, scratch);
        ASSERT_EQ(actual, src) << "copy";
    }
}

// The fourth byte of a pixel is never read for the colours: other garbage there gives the
// same three channels everywhere, and leaves the border as it was.
TEST_P(SmoothingPaths, TheFourthByteIsNeverRead) {
    std::mt19937 rng(99);
    for (Size size : {Size{5, 5}, Size{12, 7}, Size{21, 13}, Size{97, 31}, Size{499, 9}}) {
        SCOPED_TRACE(testing::Message() << size.Cx << " x " << size.Cy);
        const Buffer src = RandomBuffer(size.Cx, size.Cy, rng);
        const Buffer other = WithOtherFourthBytes(src, rng);
        const Buffer noise = RandomBuffer(size.Cx, size.Cy, rng);
        for (int r : {1, 2}) {
            Buffer first = noise, second = noise;
            if (r == 1) {
                Simple(src.data(), first.data(), size.Cx, size.Cy);
                Simple(other.data(), second.data(), size.Cx, size.Cy);
            } else {
                Complex(src.data(), first.data(), size.Cx, size.Cy);
                Complex(other.data(), second.data(), size.Cx, size.Cy);
            }
            ASSERT_EQ(Difference(second, first, size.Cx, size.Cy, r), "") << "radius " << r;
        }
    }
}

// The paint's form: rows given by a table in which the enlargement repeats them, stored one
// after another up to the very end of what may be read, and each smoothed row XORed with its
// row of flips or left alone. It must give exactly the box over the whole picture, the flips
// then XORed onto the pixels the box writes, and leave the border alone.
TEST_P(SmoothingPaths, RowTablesAndFlipsGiveTheWholePictureSmoothedThenFlipped) {
    std::mt19937 rng(4321);
    std::vector<Size> sizes = EdgeSizes();
    sizes.push_back({250, 500});
    for (Size size : sizes) {
        SCOPED_TRACE(testing::Message() << size.Cx << " x " << size.Cy);
        const int cx = size.Cx, cy = size.Cy;
        // Runs of one to nine rows, as zooms from 1 to 9 give, and which rows flip how: not
        // at all, the whole row alike, or some pixels only, in runs too.
        std::vector<int> from(static_cast<size_t>(cy));
        std::vector<int> flipChoice(from.size());
        int stored = 0;
        for (int y = 0; y < cy;) {
            const int run = 1 + static_cast<int>(rng() % 9);
            const int choice = static_cast<int>(rng() % 3);
            for (int k = 0; k < run && y < cy; ++k, ++y) {
                from[static_cast<size_t>(y)] = stored;
                flipChoice[static_cast<size_t>(y)] =
                    rng() % 4 == 0 ? static_cast<int>(rng() % 3) : choice;
            }
            ++stored;
        }
        const Buffer rows = RandomBuffer(cx, stored, rng);
        Buffer whole(static_cast<size_t>(cx) * cy);
        std::vector<const uint32_t*> table(from.size());
        for (size_t y = 0; y < from.size(); ++y) {
            table[y] = rows.data() + static_cast<size_t>(from[y]) * cx;
            std::copy(table[y], table[y] + cx, whole.begin() + static_cast<std::ptrdiff_t>(y * cx));
        }
        Buffer same(FlipRowPixels(cx), 0x00FFFFFF), some(FlipRowPixels(cx), 0);
        for (auto& pixel : some) {
            pixel = rng() % 3 == 0 ? 0x00808080u : 0;
        }
        const uint32_t* const choices[] = {nullptr, same.data(), some.data()};
        std::vector<const uint32_t*> flips(from.size());
        for (size_t y = 0; y < from.size(); ++y) {
            flips[y] = choices[flipChoice[y]];
        }
        ExpectRowsSmoothedThenFlipped({table.data(), rows.data() + rows.size(), flips.data()},
                                      whole, cx, cy, RandomBuffer(cx, cy, rng));
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The same with source rows that the box enlarges as it reads them: each line's pixel x is its
// source row's pixel ColumnsFrom[x], by columns that rise by at most one, as any zoom's do.
TEST_P(SmoothingPaths, SourceRowsEnlargedByTheColumnsGiveTheEnlargedPictureSmoothed) {
    std::mt19937 rng(2468);
    std::vector<Size> sizes = EdgeSizes();
    sizes.push_back({500, 250});
    for (Size size : sizes) {
        SCOPED_TRACE(testing::Message() << size.Cx << " x " << size.Cy);
        const int cx = size.Cx, cy = size.Cy;
        std::vector<int32_t> columns(static_cast<size_t>(cx));
        int32_t sourceCx = 1;
        for (size_t x = 1; x < columns.size(); ++x) {
            const bool next = rng() % 3 != 0;
            columns[x] = columns[x - 1] + (next ? 1 : 0);
            sourceCx = columns[x] + 1;
        }
        // A few source pixels beyond the last column, sometimes none: the row may be read
        // only for sourceCx pixels.
        sourceCx += static_cast<int32_t>(rng() % 3);
        const int sourceCy = 1 + cy / 2;
        const Buffer source = RandomBuffer(sourceCx, sourceCy, rng);
        std::vector<const uint32_t*> table(static_cast<size_t>(cy));
        Buffer whole(static_cast<size_t>(cx) * cy);
        for (size_t y = 0; y < table.size(); ++y) {
            table[y] = source.data() + (y / 2) * static_cast<size_t>(sourceCx);
            for (size_t x = 0; x < columns.size(); ++x) {
                whole[y * cx + x] = table[y][columns[x]];
            }
        }
        const Buffer inverted(FlipRowPixels(cx), 0x00FFFFFF);
        const std::vector<const uint32_t*> flips(table.size(), inverted.data());
        ExpectRowsSmoothedThenFlipped(
            {table.data(), nullptr, flips.data(), columns.data(), sourceCx}, whole, cx, cy,
            RandomBuffer(cx, cy, rng));
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The border the box leaves alone, as the views show it: black, with each row's flips on it.
TEST(Smoothing, TheBorderIsBlackWithItsRowsFlipsOnIt) {
    const int cx = 11, cy = 9;
    Buffer line(FlipRowPixels(cx), 0x00808080u), across(FlipRowPixels(cx), 0);
    across[0] = across[10] = 0x00FFFFFFu;
    std::vector<const uint32_t*> flips(cy, across.data());
    flips[0] = line.data();
    flips[4] = nullptr;
    for (int r : {1, 2}) {
        for (const bool flipped : {false, true}) {
            Buffer picture(static_cast<size_t>(cx) * cy, 0x12345678u);
            FillBorder(picture.data(), cx, cy, r, flipped ? flips.data() : nullptr);
            for (int y = 0; y < cy; ++y) {
                for (int x = 0; x < cx; ++x) {
                    const bool border = x < r || y < r || x >= cx - r || y >= cy - r;
                    const uint32_t* f = flipped ? flips[static_cast<size_t>(y)] : nullptr;
                    const uint32_t expected = !border ? 0x12345678u : f ? f[x] : 0;
                    ASSERT_EQ(picture[static_cast<size_t>(y) * cx + x], expected)
                        << "radius " << r << (flipped ? ", flipped" : "") << ": " << x << ", " << y;
                }
            }
        }
    }
}

// Every sum a box can make, each at the centre of a block of its own size: n taps of 255, one
// of r and the rest 0 make n * 255 + r, which with n = 0 .. 2R + 1 squared and r = 0 .. 255
// is every sum from 0 to the full box's. The division is where a wrong constant shows.
TEST_P(SmoothingPaths, EverySumTheBoxesCanMake) {
    for (int r : {1, 2}) {
        const int side = 2 * r + 1, taps = side * side;
        const int blocks = taps * 256 + 1, across = 8;
        const int cx = across * side, cy = (blocks + across - 1) / across * side;
        Buffer src(static_cast<size_t>(cx) * cy, 0);
        for (int i = 0; i < blocks; ++i) {
            const int n = i / 256, rest = i % 256;
            const int left = i % across * side, top = i / across * side;
            for (int t = 0; t <= n && t < taps; ++t) {
                for (int k = 0; k < 3; ++k) {
                    // Each channel its own remainder, so that they differ.
                    At(src, cx, left + t % side, top + t / side, k) =
                        static_cast<uint8_t>(t < n ? 255 : (rest + 85 * k) % 256);
                }
            }
        }
        Buffer expected(src.size(), 0), actual(src.size(), 0);
        if (r == 1) {
            SmoothSimpleReference(src.data(), expected.data(), cx, cy);
            Simple(src.data(), actual.data(), cx, cy);
        } else {
            SmoothComplexReference(src.data(), expected.data(), cx, cy);
            Complex(src.data(), actual.data(), cx, cy);
        }
        ASSERT_EQ(Difference(actual, expected, cx, cy, r), "") << "radius " << r;
    }
}

// Saturated pictures reach the largest sums, where a wrong divisor shows first.
TEST_P(SmoothingPaths, UniformAreas) {
    struct Case {
        uint8_t Value;
        uint8_t Simple;
        uint8_t Complex;
    };
    const Case cases[] = {{255, 255, 254}, {100, 100, 99}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        const int cx = 40, cy = 9;
        const Buffer src(static_cast<size_t>(cx) * cy, 0x01010101u * c.Value);
        Buffer simple(src.size()), complex(src.size());
        Simple(src.data(), simple.data(), cx, cy);
        Complex(src.data(), complex.data(), cx, cy);
        for (int x : {2, 20, 37}) {
            EXPECT_EQ(At(simple, cx, x, 4, 1), c.Simple) << int(c.Value) << " at " << x;
            EXPECT_EQ(At(complex, cx, x, 4, 1), c.Complex) << int(c.Value) << " at " << x;
        }
    }
}

TEST_P(SmoothingPaths, OneBrightPixelSpreadsOverItsNeighbourhood) {
    const int cx = 11, cy = 11;
    Buffer src(static_cast<size_t>(cx) * cy, 0);
    At(src, cx, 5, 5, 2) = 255;
    Buffer simple(src.size(), 0), complex(src.size(), 0);
    Simple(src.data(), simple.data(), cx, cy);
    Complex(src.data(), complex.data(), cx, cy);
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            const bool in3 = std::abs(x - 5) <= 1 && std::abs(y - 5) <= 1;
            const bool in5 = std::abs(x - 5) <= 2 && std::abs(y - 5) <= 2;
            EXPECT_EQ(At(simple, cx, x, y, 2), in3 ? 28 : 0) << x << "," << y;
            EXPECT_EQ(At(complex, cx, x, y, 2), in5 ? 10 : 0) << x << "," << y;
            EXPECT_EQ(At(simple, cx, x, y, 0), 0);
        }
    }
}

TEST(Smoothing, ChoiceByAntiAlias) {
    EXPECT_EQ(BoxRadius(0), 0);
    EXPECT_EQ(BoxRadius(1), 1);
    EXPECT_EQ(BoxRadius(2), 2);
    EXPECT_EQ(BoxRadius(3), 0);
    EXPECT_EQ(BoxRadius(7), 0);
    EXPECT_EQ(BoxRadius(-1), 0);
    EXPECT_EQ(BoxRowsFor(0), nullptr);
    EXPECT_NE(BoxRowsFor(1), nullptr);
    EXPECT_NE(BoxRowsFor(2), nullptr);
}

// Sizes from a hand-edited settings file must leave the buffers alone.
TEST_P(SmoothingPaths, EmptyAndNegativeSizesWriteNothing) {
    Buffer src(64, 7), dst(64, 9);
    Scratch scratch;
    for (Size s : {Size{0, 0}, Size{-3, 5}, Size{5, -3}, Size{0, 8}, Size{8, 0}}) {
        Simple(src.data(), dst.data(), s.Cx, s.Cy);
        Complex(src.data(), dst.data(), s.Cx, s.Cy);
        SmoothNone(src.data(), dst.data(), s.Cx, s.Cy, scratch);
        EXPECT_EQ(dst, Buffer(64, 9));
    }
}

TEST(Smoothing, PathsOnOffer) {
    EXPECT_TRUE(PathAvailable(Path::Sse2));
    EXPECT_EQ(PathAvailable(Path::Avx2), BoxOn(Path::Avx2, 2) != nullptr);
    EXPECT_EQ(BoxOn(Path::Sse2, 3), nullptr);
    EXPECT_EQ(BoxOn(Path::Sse2, 0), nullptr);
}

// AVX2 needs the processor's three bits and the system's consent in XCR0.
TEST(CpuFeatures, Avx2NeedsTheProcessorAndTheSystem) {
    constexpr uint32_t OsXsave = 1u << 27, Avx = 1u << 28, Avx2 = 1u << 5;
    struct Case {
        uint32_t Leaf1Ecx;
        uint32_t Leaf7Ebx;
        uint64_t Xcr0;
        bool Usable;
    };
    const Case cases[] = {
        {OsXsave | Avx, Avx2, 0x7, true},
        {OsXsave | Avx | 1, Avx2 | 1, 0xE7, true}, // other bits do not matter
        {OsXsave | Avx, Avx2, 0x3, false},         // system saves no AVX state
        {OsXsave | Avx, Avx2, 0x5, false},         // nor SSE state
        {Avx, Avx2, 0x7, false},                   // no XSAVE enabled by the system
        {OsXsave, Avx2, 0x7, false},               // no AVX
        {OsXsave | Avx, 0, 0x7, false},            // no AVX2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Avx2Usable(c.Leaf1Ecx, c.Leaf7Ebx, c.Xcr0), c.Usable)
            << std::hex << c.Leaf1Ecx << " " << c.Leaf7Ebx << " " << c.Xcr0;
    }
}
