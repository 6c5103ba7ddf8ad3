#include "pixels/colour_inversion.h"
#include "pixels/smoothing.h"

#include <gtest/gtest.h>

#include <vector>

using smoothing::Stride;

namespace {

using Buffer = std::vector<uint8_t>;

constexpr uint8_t Untouched = 0xA5;

} // namespace

TEST(ColourInversion, KnownColours) {
    // Three pixels, blue green red each: black, white, and a colour of three levels.
    const Buffer src = {0, 0, 0, 255, 255, 255, 10, 200, 128, 0, 0, 0};
    Buffer dst(src.size(), Untouched);
    InvertColours(src.data(), dst.data(), 3, 1);
    const Buffer expected = {255, 255, 255, 0, 0, 0, 245, 55, 127, Untouched, Untouched, Untouched};
    EXPECT_EQ(dst, expected);
}

// Every byte value, at sizes with and without row padding (13 wide: 39 pixel bytes in a row
// of 40), into another buffer and in place.
TEST(ColourInversion, EachPixelByteBecomes255MinusItAndThePaddingStays) {
    struct Size {
        int Cx;
        int Cy;
    };
    const Size sizes[] = {{1, 1}, {2, 3}, {4, 2}, {13, 5}, {16, 7}, {21, 4}, {86, 1}, {499, 3}};
    for (const Size& s : sizes) {
        const size_t stride = Stride(s.Cx);
        const size_t pixelBytes = 3 * static_cast<size_t>(s.Cx);
        Buffer src(stride * s.Cy);
        for (size_t i = 0; i < src.size(); ++i) {
            src[i] = static_cast<uint8_t>(i * 7 + 3); // every value once in 256 bytes
        }
        Buffer dst(src.size(), Untouched);
        InvertColours(src.data(), dst.data(), s.Cx, s.Cy);
        for (size_t i = 0; i < src.size(); ++i) {
            const bool pixel = i % stride < pixelBytes;
            ASSERT_EQ(dst[i], pixel ? 255 - src[i] : Untouched)
                << s.Cx << " x " << s.Cy << ", byte " << i << (pixel ? "" : " (padding)");
        }

        Buffer inPlace = src;
        InvertColours(inPlace.data(), inPlace.data(), s.Cx, s.Cy);
        for (size_t i = 0; i < src.size(); ++i) {
            ASSERT_EQ(inPlace[i], i % stride < pixelBytes ? dst[i] : src[i])
                << s.Cx << " x " << s.Cy << " in place, byte " << i;
        }
        InvertColours(inPlace.data(), inPlace.data(), s.Cx, s.Cy);
        EXPECT_EQ(inPlace, src) << s.Cx << " x " << s.Cy << ": twice is the picture again";
    }
}

TEST(ColourInversion, EmptyAndNegativeSizesWriteNothing) {
    const Buffer src(64, 0);
    for (const auto& [cx, cy] : {std::pair{0, 4}, {4, 0}, {-3, 4}, {4, -3}, {-1, -1}}) {
        Buffer dst(64, Untouched);
        InvertColours(src.data(), dst.data(), cx, cy);
        EXPECT_EQ(dst, Buffer(64, Untouched)) << cx << " x " << cy;
    }
}
