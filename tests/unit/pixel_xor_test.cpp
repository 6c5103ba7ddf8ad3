/*
 * Checks the XOR kernels of the Sse2 and Avx2 paths against a plain per-pixel XOR. The fixture
 * fetches one path's pair of functions before the test body, which runs them over random buffers
 * of many lengths, first into separate outputs and then in place. A test outside the fixture ties
 * the default kernels to what the smoothing code reports as available.
 */
#include "pixels/pixel_xor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

using pixel_xor::Kernels;
using smoothing::Path;

namespace {

using Buffer = std::vector<uint32_t>;

// Fills the outputs beforehand, so a write just past the last pixel shows up as a changed value.
constexpr uint32_t Untouched = 0xA5A5A5A5;

struct OnPath {
    const char* Name;
    Path On;
};

void PrintTo(const OnPath& path, std::ostream* out) {
    *out << path.Name;
}

class PixelXor : public testing::TestWithParam<OnPath> {
protected:
    void SetUp() override {
        K = pixel_xor::KernelsOn(GetParam().On);
        // A skip in SetUp keeps the test body from running, so it never calls a null kernel.
        if (!K.Each || !K.Row) {
            GTEST_SKIP() << GetParam().Name << " path: this processor or build lacks it";
        }
    }
    Kernels K{};
};

Buffer Random(size_t n, std::mt19937& rng) {
    Buffer b(n);
    for (auto& p : b) {
        p = static_cast<uint32_t>(rng());
    }
    return b;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(, PixelXor,
                         testing::Values(OnPath{"Sse2", Path::Sse2}, OnPath{"Avx2", Path::Avx2}),
                         [](const testing::TestParamInfo<OnPath>& info) {
                             return std::string(info.param.Name);
                         });

// Every length up to a few vectors and a long one, so that each loop and each tail runs: every
// pixel of [0, n) XOR its flip, nothing after it, and the same in place.
TEST_P(PixelXor, EachPixelOnceAndNothingAfter) {
    std::mt19937 rng(5);
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 40; ++n) {
        lengths.push_back(n);
    }
    // 1497 pixels are 374 vectors of four, or 187 of eight, with one pixel left over.
    lengths.push_back(499 * 3);
    for (const size_t n : lengths) {
        SCOPED_TRACE(testing::Message() << n << " pixels");
        // The extra pixel gives index n something to check, and real storage behind data() when n
        // is 0.
        const Buffer in = Random(n + 1, rng), flips = Random(n + 1, rng);
        const uint32_t value = static_cast<uint32_t>(rng());

        Buffer each(n + 1, Untouched), row(n + 1, Untouched);
        K.Each(in.data(), each.data(), n, value);
        K.Row(in.data(), row.data(), flips.data(), n);
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(each[i], in[i] ^ value) << "pixel " << i;
            ASSERT_EQ(row[i], in[i] ^ flips[i]) << "pixel " << i;
        }
        EXPECT_EQ(each[n], Untouched);
        EXPECT_EQ(row[n], Untouched);

        Buffer inPlace = in;
        K.Each(inPlace.data(), inPlace.data(), n, value);
        // Row takes what Each left, so the result carries both flips.
        K.Row(inPlace.data(), inPlace.data(), flips.data(), n);
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(inPlace[i], in[i] ^ value ^ flips[i]) << "in place, pixel " << i;
        }
        EXPECT_EQ(inPlace[n], in[n]);
    }
}

TEST(PixelXorChoice, TheChosenKernelsAreThoseOfTheSmoothingsPath) {
    const Path path = smoothing::PathAvailable(Path::Avx2) ? Path::Avx2 : Path::Sse2;
    EXPECT_EQ(pixel_xor::Chosen().Each, pixel_xor::KernelsOn(path).Each);
    EXPECT_EQ(pixel_xor::Chosen().Row, pixel_xor::KernelsOn(path).Row);
    // The fixture's skip relies on this: a null kernel means the path is unavailable.
    EXPECT_EQ(pixel_xor::KernelsOn(Path::Avx2).Each != nullptr,
              smoothing::PathAvailable(Path::Avx2));
}
