#include "loupe/smoothing.h"
#include "unit/smoothing_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace smoothing;

namespace {

using Buffer = std::vector<uint8_t>;

Buffer RandomBuffer(int cx, int cy, std::mt19937& rng) {
    Buffer b(Stride(cx) * cy);
    for (auto& byte : b) {
        byte = static_cast<uint8_t>(rng());
    }
    return b;
}

uint8_t& At(Buffer& b, int cx, int x, int y, int k) {
    return b[y * Stride(cx) + 3 * x + k];
}

struct Size {
    int Cx;
    int Cy;
};

std::vector<Size> EdgeSizes() {
    std::vector<Size> sizes;
    const int sides[] = {1, 2, 3, 4, 5, 6, 7, 13, 21};
    for (int cx : sides) {
        for (int cy : sides) {
            sizes.push_back({cx, cy});
        }
    }
    for (Size s :
         {Size{33, 9}, Size{97, 31}, Size{201, 7}, Size{6, 250}, Size{500, 500}, Size{499, 301}}) {
        sizes.push_back(s);
    }
    return sizes;
}

} // namespace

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

TEST(Smoothing, StrideIsTheFirstMultipleOfFourAtOrAboveThreeBytesAPixel) {
    EXPECT_EQ(Stride(1), 4u);
    EXPECT_EQ(Stride(4), 12u);
    EXPECT_EQ(Stride(13), 40u);
    EXPECT_EQ(Stride(200), 600u);
    EXPECT_EQ(Stride(0), 0u);
    EXPECT_EQ(Stride(-5), 0u);
}

// Byte for byte against the literal definition, borders and row padding included: the
// destination starts as noise, and every byte the routine must not write has to survive.
TEST(Smoothing, FastRoutinesMatchTheLiteralDefinitionOnRandomPictures) {
    std::mt19937 rng(1234);
    Scratch scratch;
    for (Size size : EdgeSizes()) {
        SCOPED_TRACE(testing::Message() << size.Cx << " x " << size.Cy);
        const Buffer src = RandomBuffer(size.Cx, size.Cy, rng);
        const Buffer noise = RandomBuffer(size.Cx, size.Cy, rng);

        Buffer expected = noise, actual = noise;
        SmoothSimpleReference(src.data(), expected.data(), size.Cx, size.Cy);
        SmoothSimple(src.data(), actual.data(), size.Cx, size.Cy, scratch);
        ASSERT_EQ(actual, expected) << "3 x 3";

        expected = noise, actual = noise;
        SmoothComplexReference(src.data(), expected.data(), size.Cx, size.Cy);
        SmoothComplex(src.data(), actual.data(), size.Cx, size.Cy, scratch);
        ASSERT_EQ(actual, expected) << "5 x 5";

        actual = noise;
        SmoothNone(src.data(), actual.data(), size.Cx, size.Cy, scratch);
        ASSERT_EQ(actual, src) << "copy";
    }
}

// Saturated pictures reach the largest sums, where a wrong divisor shows first.
TEST(Smoothing, UniformAreas) {
    struct Case {
        uint8_t Value;
        uint8_t Simple;
        uint8_t Complex;
    };
    const Case cases[] = {{255, 255, 254}, {100, 100, 99}, {1, 1, 0}, {0, 0, 0}};
    Scratch scratch;
    for (const Case& c : cases) {
        const int cx = 40, cy = 9;
        const Buffer src(Stride(cx) * cy, c.Value);
        Buffer simple(src.size()), complex(src.size());
        SmoothSimple(src.data(), simple.data(), cx, cy, scratch);
        SmoothComplex(src.data(), complex.data(), cx, cy, scratch);
        EXPECT_EQ(At(simple, cx, 20, 4, 1), c.Simple) << int(c.Value);
        EXPECT_EQ(At(complex, cx, 20, 4, 1), c.Complex) << int(c.Value);
    }
}

TEST(Smoothing, OneBrightPixelSpreadsOverItsNeighbourhood) {
    const int cx = 11, cy = 11;
    Buffer src(Stride(cx) * cy, 0);
    At(src, cx, 5, 5, 2) = 255;
    Buffer simple(src.size(), 0), complex(src.size(), 0);
    Scratch scratch;
    SmoothSimple(src.data(), simple.data(), cx, cy, scratch);
    SmoothComplex(src.data(), complex.data(), cx, cy, scratch);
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
    EXPECT_EQ(ChooseSmoothing(0), &SmoothNone);
    EXPECT_EQ(ChooseSmoothing(1), &SmoothSimple);
    EXPECT_EQ(ChooseSmoothing(2), &SmoothComplex);
    EXPECT_EQ(ChooseSmoothing(3), &SmoothNone);
    EXPECT_EQ(ChooseSmoothing(7), &SmoothNone);
    EXPECT_EQ(ChooseSmoothing(-1), &SmoothNone);
}

// Sizes from a hand-edited settings file must leave the buffers alone.
TEST(Smoothing, EmptyAndNegativeSizesWriteNothing) {
    Buffer src(64, 7), dst(64, 9);
    Scratch scratch;
    for (Size s : {Size{0, 0}, Size{-3, 5}, Size{5, -3}, Size{0, 8}, Size{8, 0}}) {
        SmoothSimple(src.data(), dst.data(), s.Cx, s.Cy, scratch);
        SmoothComplex(src.data(), dst.data(), s.Cx, s.Cy, scratch);
        SmoothNone(src.data(), dst.data(), s.Cx, s.Cy, scratch);
        EXPECT_EQ(dst, Buffer(64, 9));
    }
}
