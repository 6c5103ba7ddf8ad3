#include "pixels/colour_inversion.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// 32-bit pixels: blue, green, red and the unused fourth byte in memory order.
using Buffer = std::vector<uint32_t>;

constexpr uint32_t Untouched = 0xA5A5A5A5;
constexpr uint32_t ColourBits = 0x00FFFFFF;

uint8_t Channel(const Buffer& b, size_t pixel, int k) {
    return reinterpret_cast<const uint8_t*>(b.data())[4 * pixel + k];
}

} // namespace

TEST(ColourInversion, KnownColours) {
    // Three pixels, blue green red and a fourth byte of garbage each: black, white, and a
    // colour of three levels; after them a pixel beyond the picture.
    const uint8_t bytes[] = {0, 0, 0, 0x5C, 255, 255, 255, 0x00, 10, 200, 128, 0xFF, 1, 2, 3, 4};
    Buffer src(4);
    std::memcpy(src.data(), bytes, sizeof bytes);
    Buffer dst(src.size(), Untouched);
    InvertColours(src.data(), dst.data(), 3, 1);
    const uint8_t expected[][3] = {{255, 255, 255}, {0, 0, 0}, {245, 55, 127}};
    for (size_t p = 0; p < 3; ++p) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Channel(dst, p, k), expected[p][k]) << "pixel " << p << ", channel " << k;
        }
    }
    EXPECT_EQ(dst[3], Untouched) << "beyond the picture";
}

// Every byte value in every channel, at widths that fill whole vectors and leave every tail,
// into another buffer and in place; nothing beyond the picture is written, and the fourth
// byte is never read: other garbage there gives the same colours.
TEST(ColourInversion, EachChannelBecomes255MinusItAndTheFourthByteIsNeverRead) {
    struct Size {
        int Cx;
        int Cy;
    };
    const Size sizes[] = {{1, 1}, {2, 3}, {4, 2}, {13, 5}, {16, 7}, {21, 4}, {86, 1}, {499, 3}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.Cx << " x " << s.Cy);
        const size_t pixels = static_cast<size_t>(s.Cx) * s.Cy;
        Buffer src(pixels + 1); // and one pixel beyond the picture
        auto* bytes = reinterpret_cast<uint8_t*>(src.data());
        for (size_t i = 0; i < 4 * src.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i * 7 + 3); // every value once in 256 bytes
        }
        Buffer dst(src.size(), Untouched);
        InvertColours(src.data(), dst.data(), s.Cx, s.Cy);
        for (size_t p = 0; p < pixels; ++p) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(Channel(dst, p, k), 255 - Channel(src, p, k)) << "pixel " << p;
            }
        }
        EXPECT_EQ(dst[pixels], Untouched) << "beyond the picture";

        Buffer other = src;
        for (size_t p = 0; p < pixels; ++p) {
            other[p] ^= 0x5A000000u + (static_cast<uint32_t>(p) << 24);
        }
        Buffer fromOther(src.size(), Untouched);
        InvertColours(other.data(), fromOther.data(), s.Cx, s.Cy);
        for (size_t p = 0; p < pixels; ++p) {
            ASSERT_EQ(fromOther[p] & ColourBits, dst[p] & ColourBits)
                << "other fourth bytes, pixel " << p;
        }

        Buffer inPlace = src;
        InvertColours(inPlace.data(), inPlace.data(), s.Cx, s.Cy);
        for (size_t p = 0; p < pixels; ++p) {
            ASSERT_EQ(inPlace[p] & ColourBits, dst[p] & ColourBits) << "in place, pixel " << p;
        }
        EXPECT_EQ(inPlace[pixels], src[pixels]) << "in place, beyond the picture";
        InvertColours(inPlace.data(), inPlace.data(), s.Cx, s.Cy);
        for (size_t p = 0; p < pixels; ++p) {
            ASSERT_EQ(inPlace[p] & ColourBits, src[p] & ColourBits) << "twice, pixel " << p;
        }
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
