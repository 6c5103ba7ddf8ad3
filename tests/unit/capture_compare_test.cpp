#include "pixels/capture_compare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A 500 x 500 capture, 32 bits a pixel, as the live view compares them.
TEST(CaptureCompare, AnyByteOfTheCaptureCounts) {
    constexpr size_t Bytes = 500 * 500 * 4;
    std::vector<uint8_t> last(Bytes);
    for (size_t i = 0; i < Bytes; ++i) {
        last[i] = static_cast<uint8_t>(i * 7 + i / 4093);
    }
    struct Case {
        const char* Name;
        size_t At;   // the byte changed, or Bytes for none
        uint8_t Xor; // how it changes
        bool Differs;
    };
    const Case cases[] = {
        {"unchanged", Bytes, 0, false},
        {"the first byte", 0, 0x01, true},
        {"a middle pixel's blue", Bytes / 2, 0x80, true},
        {"a pixel's fourth byte", 4 * 1234 + 3, 0x01, true},
        {"the last byte", Bytes - 1, 0xFF, true},
        {"one bit of a byte not on a word's edge", 4 * 777 + 1, 0x10, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> now = last;
        if (c.At < Bytes) {
            now[c.At] ^= c.Xor;
        }
        EXPECT_EQ(CapturesDiffer(last.data(), now.data(), Bytes), c.Differs) << c.Name;
        EXPECT_EQ(CapturesDiffer(now.data(), last.data(), Bytes), c.Differs) << c.Name;
    }
}

TEST(CaptureCompare, OnlyTheBytesGivenAreCompared) {
    std::vector<uint8_t> a(64, 0x55), b(64, 0x55);
    b[40] = 0;
    EXPECT_FALSE(CapturesDiffer(a.data(), b.data(), 40));
    EXPECT_TRUE(CapturesDiffer(a.data(), b.data(), 41));
    // Buffers that start off a word's edge, of odd lengths.
    EXPECT_FALSE(CapturesDiffer(a.data() + 1, b.data() + 1, 39));
    EXPECT_TRUE(CapturesDiffer(a.data() + 3, b.data() + 3, 38));
    EXPECT_TRUE(CapturesDiffer(a.data() + 40, b.data() + 40, 1));
    // Empty captures, of a loupe wholly off the screen, do not differ.
    EXPECT_FALSE(CapturesDiffer(a.data(), b.data() + 40, 0));
    EXPECT_FALSE(CapturesDiffer(nullptr, nullptr, 0));
}
