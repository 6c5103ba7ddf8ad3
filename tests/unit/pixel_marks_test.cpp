#include "loupe/pixel_grid.h"
#include "pixels/pixel_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// 32-bit pixels: blue, green, red and the unused fourth byte in memory order.
using Buffer = std::vector<uint32_t>;

constexpr uint32_t Untouched = 0xA5A5A5A5;
constexpr uint32_t ColourBits = 0x00FFFFFF;

// A picture whose bytes run through every value, the fourth byte of each pixel too.
Buffer Picture(int32_t cx, int32_t cy) {
    Buffer b(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    auto* bytes = reinterpret_cast<uint8_t*>(b.data());
    for (size_t i = 0; i < 4 * b.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return b;
}

// The same picture with other garbage in every fourth byte.
Buffer WithOtherFourthBytes(Buffer b) {
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = (b[i] & ColourBits) | (static_cast<uint32_t>(i * 13 + 0x3C) << 24);
    }
    return b;
}

uint8_t Channel(uint32_t pixel, int k) {
    return reinterpret_cast<const uint8_t*>(&pixel)[k];
}

bool SameColours(uint32_t a, uint32_t b) {
    return ((a ^ b) & ColourBits) == 0;
}

bool Has(const std::vector<int32_t>& v, int32_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

} // namespace

// The grid over the enlarged view's own stretches (odd sizes, zoom 4, 5.5 and 8): a pixel on a
// line column or a line row has each colour channel XOR 0x80, once where they cross; every
// other pixel's colours are copied; the fourth byte is never read, and nothing beyond the
// picture is written.
TEST(PixelMarks, TheGridFlipsEachLinePixelOnce) {
    struct Case {
        int32_t Cx, Cy;
        float Zoom;
    };
    const Case cases[] = {{200, 200, 4.0f}, {201, 199, 4.0f}, {53, 50, 5.5f}, {333, 177, 5.5f},
                          {50, 51, 8.0f},   {97, 13, 8.0f},   {4, 4, 4.0f}};
    GridScratch scratch; // kept from case to case, as a paint keeps it from size to size
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Cx << " x " << c.Cy << " at zoom " << c.Zoom);
        const LoupeGeometry g = ComputeGeometry({500, 400}, c.Cx, c.Cy, c.Zoom);
        const PixelGrid grid = GridFor(g, c.Zoom);
        ASSERT_FALSE(grid.Columns.empty());
        const size_t pixels = static_cast<size_t>(c.Cx) * c.Cy;
        const Buffer src = Picture(c.Cx, c.Cy);
        Buffer dst(pixels + 1, Untouched); // and one pixel beyond the picture
        DrawGrid(src.data(), dst.data(), c.Cx, c.Cy, grid.Columns, grid.Rows, scratch);
        for (size_t i = 0; i < pixels; ++i) {
            const int32_t x = static_cast<int32_t>(i % c.Cx);
            const int32_t y = static_cast<int32_t>(i / c.Cx);
            const bool line = Has(grid.Columns, x) || Has(grid.Rows, y);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(Channel(dst[i], k), line ? Channel(src[i], k) ^ 0x80 : Channel(src[i], k))
                    << "pixel " << x << ", " << y << ", channel " << k;
            }
        }
        ASSERT_EQ(dst[pixels], Untouched) << "beyond the picture";

        Buffer fromOther(pixels, Untouched);
        const Buffer other = WithOtherFourthBytes(src);
        DrawGrid(other.data(), fromOther.data(), c.Cx, c.Cy, grid.Columns, grid.Rows, scratch);
        for (size_t i = 0; i < pixels; ++i) {
            ASSERT_TRUE(SameColours(fromOther[i], dst[i])) << "other fourth bytes, pixel " << i;
        }

        // In place, as on the inverted picture: the same colours; twice gives them back.
        Buffer inPlace = src;
        DrawGrid(inPlace.data(), inPlace.data(), c.Cx, c.Cy, grid.Columns, grid.Rows, scratch);
        for (size_t i = 0; i < pixels; ++i) {
            ASSERT_TRUE(SameColours(inPlace[i], dst[i])) << "in place, pixel " << i;
        }
        DrawGrid(inPlace.data(), inPlace.data(), c.Cx, c.Cy, grid.Columns, grid.Rows, scratch);
        for (size_t i = 0; i < pixels; ++i) {
            ASSERT_TRUE(SameColours(inPlace[i], src[i])) << "twice, pixel " << i;
        }
    }
}

// Every channel moves by exactly 128 whatever its value: a line shows on black, white, and
// mid grey, where a blend towards the complement would vanish.
TEST(PixelMarks, ALineShowsOnAnyColour) {
    GridScratch scratch;
    for (int v = 0; v < 256; ++v) {
        const Buffer src(2, 0x01010101u * static_cast<uint32_t>(v));
        Buffer dst(src.size());
        DrawGrid(src.data(), dst.data(), 2, 1, {0}, {}, scratch);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(std::abs(Channel(dst[0], k) - v), 128) << v << ", channel " << k;
            EXPECT_EQ(Channel(dst[1], k), v) << v << ", channel " << k;
        }
    }
}

TEST(PixelMarks, TheGridPassesOverLinesBeyondThePictureAndEmptySizes) {
    const Buffer src = Picture(5, 3);
    Buffer dst(src.size() + 1, Untouched);
    GridScratch scratch;
    DrawGrid(src.data(), dst.data(), 5, 3, {-1, 5, 99}, {-4, 3, 7}, scratch);
    for (size_t i = 0; i < src.size(); ++i) {
        EXPECT_TRUE(SameColours(dst[i], src[i])) << i;
    }
    EXPECT_EQ(dst[src.size()], Untouched) << "beyond the picture";
    // In place with nothing to draw, and rows without columns.
    Buffer inPlace = src;
    DrawGrid(inPlace.data(), inPlace.data(), 5, 3, {}, {}, scratch);
    EXPECT_EQ(inPlace, src);
    DrawGrid(inPlace.data(), inPlace.data(), 5, 3, {}, {1}, scratch);
    for (size_t i = 0; i < src.size(); ++i) {
        const bool flipped = i / 5 == 1;
        EXPECT_TRUE(SameColours(inPlace[i], flipped ? src[i] ^ 0x808080u : src[i])) << i;
    }
    for (const auto& [cx, cy] : {std::pair{0, 4}, {4, 0}, {-3, 4}, {4, -3}}) {
        Buffer untouched(64, Untouched);
        DrawGrid(src.data(), untouched.data(), cx, cy, {0, 1}, {0, 1}, scratch);
        EXPECT_EQ(untouched, Buffer(64, Untouched)) << cx << " x " << cy;
    }
}

namespace {

// The picture as rows of characters: '.' untouched, 'b' black, 'w' white, '?' anything else.
std::vector<std::string> Drawn(const Buffer& b, int32_t cx, int32_t cy) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < cy; ++y) {
        std::string row;
        for (int32_t x = 0; x < cx; ++x) {
            const auto* p =
                reinterpret_cast<const uint8_t*>(b.data() + static_cast<size_t>(y) * cx + x);
            const bool all = p[0] == p[1] && p[1] == p[2];
            row += !all ? '?' : p[0] == 0xA5 ? '.' : p[0] == 0 ? 'b' : p[0] == 255 ? 'w' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Two rings just outside the span, black inside white, the span itself left as it is, and
// what falls beyond the picture left out.
TEST(PixelMarks, TheCentreFrameIsTwoRingsOutsideTheSpan) {
    struct Case {
        const char* Name;
        Rect Span;
        std::vector<std::string> Picture;
    };
    const Case cases[] = {
        {"inside",
         {4, 3, 6, 5},
         {"..........", "..wwwwww..", "..wbbbbw..", "..wb..bw..", "..wb..bw..", "..wbbbbw..",
          "..wwwwww.."}},
        {"one pixel",
         {2, 2, 3, 3},
         {"wwwww.....", "wbbbw.....", "wb.bw.....", "wbbbw.....", "wwwww.....", "..........",
          ".........."}},
        {"at the top-left corner",
         {0, 0, 2, 1},
         {"..bw......", "bbbw......", "wwww......", "..........", "..........", "..........",
          ".........."}},
        {"over the bottom-right corner",
         {8, 5, 12, 9},
         {"..........", "..........", "..........", "......wwww", "......wbbb", "......wb..",
          "......wb.."}},
        {"far beyond", {30, 30, 31, 31}, std::vector<std::string>(7, "..........")},
    };
    for (const Case& c : cases) {
        Buffer b(10 * 7 + 1, Untouched); // and one pixel beyond the picture
        FrameSpan(b.data(), 10, 7, c.Span);
        EXPECT_EQ(Drawn(b, 10, 7), c.Picture) << c.Name;
        EXPECT_EQ(b.back(), Untouched) << c.Name << ": beyond the picture";
    }
    Buffer b(64, Untouched);
    FrameSpan(b.data(), 0, 4, {0, 0, 1, 1});
    FrameSpan(b.data(), 4, -1, {0, 0, 1, 1});
    FrameSpan(b.data(), 4, 4, {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647});
    EXPECT_EQ(b, Buffer(64, Untouched));
}
