#include "loupe/pixel_grid.h"
#include "pixels/enlarge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Source pixel (x, y) names itself: x in the low half, y in the high half.
uint32_t Named(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16);
}

// The kernels this build and processor can run.
std::vector<enlarge::RowKernel> Kernels() {
    std::vector<enlarge::RowKernel> all{enlarge::RowPortable};
    if (const enlarge::RowKernel avx2 = enlarge::Avx2Row()) {
        all.push_back(avx2);
    } else {
        std::printf("No AVX2 here: the enlargement's AVX2 kernel is not tested.\n");
    }
    return all;
}

} // namespace

// Odd and even sizes, whole and broken zooms, a source wider than the picture it is cut from
// (the capture keeps a column and a row more than the loupe), and the source area anywhere
// in it: every pixel takes the source pixel its column's and its row's mappings name.
TEST(Enlarge, EachPixelTakesTheSourcePixelOfItsColumnAndRow) {
    struct Case {
        int32_t Cx, Cy;
        float Zoom;
        int32_t Left, Top; // where the source area starts in the source picture
    };
    const Case cases[] = {
        {50, 50, 1.0f, 0, 0},       {50, 53, 4.0f, 19, 20},   {51, 50, 2.5f, 15, 15},
        {200, 200, 2.0f, 50, 50},   {201, 199, 5.5f, 82, 81}, {333, 120, 8.0f, 146, 53},
        {500, 500, 3.7f, 183, 183}, {499, 57, 1.5f, 83, 9},   {64, 64, 7.9f, 28, 28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Cx << " x " << c.Cy << " at zoom " << c.Zoom);
        const int32_t sourceCx = Trunc(c.Cx / static_cast<double>(c.Zoom));
        const int32_t sourceCy = Trunc(c.Cy / static_cast<double>(c.Zoom));
        const size_t stride = static_cast<size_t>(c.Cx) + 1;
        std::vector<uint32_t> src(stride * (static_cast<size_t>(c.Cy) + 1));
        for (size_t y = 0; y <= static_cast<size_t>(c.Cy); ++y) {
            for (size_t x = 0; x < stride; ++x) {
                src[y * stride + x] = Named(static_cast<int32_t>(x), static_cast<int32_t>(y));
            }
        }
        const std::vector<int32_t> columns = StretchedIndices(c.Cx, sourceCx);
        const std::vector<int32_t> rows = StretchedIndices(c.Cy, sourceCy);
        const uint32_t* area = src.data() + static_cast<size_t>(c.Top) * stride + c.Left;
        std::vector<uint32_t> dst(static_cast<size_t>(c.Cx) * c.Cy + 1, 0xA5A5A5A5);
        const int32_t readable = static_cast<int32_t>(stride) - c.Left;
        Enlarge(area, stride, readable, dst.data(), c.Cx, c.Cy, columns, rows);
        for (int32_t y = 0; y < c.Cy; ++y) {
            for (int32_t x = 0; x < c.Cx; ++x) {
                ASSERT_EQ(dst[static_cast<size_t>(y) * c.Cx + x],
                          Named(c.Left + StretchedFrom(x, c.Cx, sourceCx),
                                c.Top + StretchedFrom(y, c.Cy, sourceCy)))
                    << x << ", " << y;
            }
        }
        EXPECT_EQ(dst.back(), 0xA5A5A5A5u) << "past the picture";
        // Each kernel on its own, a row at a time, with only as much of the row readable as
        // the columns need: every kernel gives the same rows.
        for (const auto row : Kernels()) {
            for (int32_t y = 0; y < c.Cy; ++y) {
                const int32_t from = rows[static_cast<size_t>(y)];
                const uint32_t* in = area + static_cast<size_t>(from) * stride;
                std::vector<uint32_t> line(static_cast<size_t>(c.Cx));
                row(in, sourceCx, line.data(), columns.data(), c.Cx);
                for (int32_t x = 0; x < c.Cx; ++x) {
                    ASSERT_EQ(line[static_cast<size_t>(x)],
                              Named(c.Left + columns[static_cast<size_t>(x)], c.Top + from))
                        << x << ", " << y;
                }
            }
        }
    }
}

TEST(Enlarge, AnEmptySizeWritesNothing) {
    const std::vector<uint32_t> src(4, 1);
    std::vector<uint32_t> dst(4, 7);
    Enlarge(src.data(), 2, 2, dst.data(), 0, 2, {}, {0, 1});
    Enlarge(src.data(), 2, 2, dst.data(), 2, -1, {0, 1}, {});
    EXPECT_EQ(dst, std::vector<uint32_t>(4, 7));
}
