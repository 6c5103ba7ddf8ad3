#include "loupe/pixel_grid.h"
#include "pixels/pixel_marks.h"
#include "pixels/smoothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using smoothing::Stride;

namespace {

using Buffer = std::vector<uint8_t>;

constexpr uint8_t Untouched = 0xA5;

// A picture whose bytes run through every value, padding included.
Buffer Picture(int32_t cx, int32_t cy) {
    Buffer b(Stride(cx) * static_cast<size_t>(cy));
    for (size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return b;
}

bool Has(const std::vector<int32_t>& v, int32_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

} // namespace

// The grid over the enlarged view's own stretches (odd sizes, zoom 4, 5.5 and 8, and pictures
// with and without row padding): a pixel on a line column or a line row has each channel
// XOR 0x80, once where they cross; every other pixel is copied; the padding is never written.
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
        const Buffer src = Picture(c.Cx, c.Cy);
        Buffer dst(src.size(), Untouched);
        DrawGrid(src.data(), dst.data(), c.Cx, c.Cy, grid.Columns, grid.Rows, scratch);
        const size_t stride = Stride(c.Cx);
        for (size_t i = 0; i < src.size(); ++i) {
            const int32_t x = static_cast<int32_t>(i % stride / 3);
            const int32_t y = static_cast<int32_t>(i / stride);
            if (i % stride >= 3 * static_cast<size_t>(c.Cx)) {
                ASSERT_EQ(dst[i], Untouched) << "padding byte " << i;
                continue;
            }
            const bool line = Has(grid.Columns, x) || Has(grid.Rows, y);
            ASSERT_EQ(dst[i], line ? src[i] ^ 0x80 : src[i]) << "pixel " << x << ", " << y;
        }

        // In place, as on the inverted picture: the same pixels; twice gives the picture back.
        Buffer inPlace = src;
        DrawGrid(inPlace.data(), inPlace.data(), c.Cx, c.Cy, grid.Columns, grid.Rows, scratch);
        for (size_t i = 0; i < src.size(); ++i) {
            const bool pixel = i % stride < 3 * static_cast<size_t>(c.Cx);
            ASSERT_EQ(inPlace[i], pixel ? dst[i] : src[i]) << "in place, byte " << i;
        }
        DrawGrid(inPlace.data(), inPlace.data(), c.Cx, c.Cy, grid.Columns, grid.Rows, scratch);
        EXPECT_EQ(inPlace, src);
    }
}

// Every channel moves by exactly 128 whatever its value: a line shows on black, white, and
// mid grey, where a blend towards the complement would vanish.
TEST(PixelMarks, ALineShowsOnAnyColour) {
    GridScratch scratch;
    for (int v = 0; v < 256; ++v) {
        const Buffer src(Stride(2), static_cast<uint8_t>(v));
        Buffer dst(src.size());
        DrawGrid(src.data(), dst.data(), 2, 1, {0}, {}, scratch);
        EXPECT_EQ(std::abs(dst[0] - v), 128) << v;
        EXPECT_EQ(dst[3], v) << v;
    }
}

TEST(PixelMarks, TheGridPassesOverLinesBeyondThePictureAndEmptySizes) {
    const Buffer src = Picture(5, 3);
    Buffer dst(src.size(), Untouched);
    GridScratch scratch;
    DrawGrid(src.data(), dst.data(), 5, 3, {-1, 5, 99}, {-4, 3, 7}, scratch);
    for (size_t i = 0; i < src.size(); ++i) {
        EXPECT_EQ(dst[i], i % Stride(5) < 15 ? src[i] : Untouched) << i;
    }
    // In place with nothing to draw, and rows without columns.
    Buffer inPlace = src;
    DrawGrid(inPlace.data(), inPlace.data(), 5, 3, {}, {}, scratch);
    EXPECT_EQ(inPlace, src);
    DrawGrid(inPlace.data(), inPlace.data(), 5, 3, {}, {1}, scratch);
    for (size_t i = 0; i < src.size(); ++i) {
        const bool flipped = i / Stride(5) == 1 && i % Stride(5) < 15;
        EXPECT_EQ(inPlace[i], flipped ? src[i] ^ 0x80 : src[i]) << i;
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
            const uint8_t* p = b.data() + static_cast<size_t>(y) * Stride(cx) + 3 * x;
            const bool all = p[0] == p[1] && p[1] == p[2];
            row += !all ? '?' : p[0] == Untouched ? '.' : p[0] == 0 ? 'b' : p[0] == 255 ? 'w' : '?';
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
        Buffer b(Stride(10) * 7, Untouched);
        FrameSpan(b.data(), 10, 7, c.Span);
        EXPECT_EQ(Drawn(b, 10, 7), c.Picture) << c.Name;
        for (size_t i = 0; i < b.size(); ++i) {
            if (i % Stride(10) >= 30) {
                ASSERT_EQ(b[i], Untouched) << c.Name << ": padding byte " << i;
            }
        }
    }
    Buffer b(64, Untouched);
    FrameSpan(b.data(), 0, 4, {0, 0, 1, 1});
    FrameSpan(b.data(), 4, -1, {0, 0, 1, 1});
    FrameSpan(b.data(), 4, 4, {-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647});
    EXPECT_EQ(b, Buffer(64, Untouched));
}
