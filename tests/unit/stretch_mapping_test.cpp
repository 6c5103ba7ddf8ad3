// The enlargement's mapping against the system's own StretchBlt, which drew the enlarged view
// before the program enlarged it itself: for every size the options dialog sets and every
// source extent a zoom from 1 to 8 gives it, one row stretched as the loupe stretches it, from
// the place the source area starts at, must show each column where the mapping says; the
// same for one column's rows. Then whole pictures, stretched by both.
#include "loupe/geometry.h"
#include "loupe/pixel_grid.h"
#include "pixels/enlarge.h"
#include "window/loupe_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t SmallestSide = 50, LargestSide = 500; // the size sliders' range
constexpr double LargestZoom = 8.0;

// A memory surface holding a top-down 32-bit picture, and its pixels.
struct Surface {
    Surface(int32_t cx, int32_t cy) : Cx(cx) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        Dc.Create(nullptr);
        void* bits = nullptr;
        Dc.Replace(
            fw::Bitmap(::CreateDIBSection(Dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0)));
        Pixels = static_cast<uint32_t*>(bits);
    }
    // The colour; the fourth byte is the system's to set.
    uint32_t At(int32_t x, int32_t y) const {
        return Pixels[static_cast<size_t>(y) * Cx + x] & 0xFFFFFF;
    }

    int32_t Cx;
    fw::MemorySurface Dc;
    uint32_t* Pixels = nullptr;
};

// Every source extent that a zoom from 1 to 8 makes of extent: Trunc(extent / zoom).
template <typename Check>
void ForEveryStretch(Check check) {
    for (int32_t extent = SmallestSide; extent <= LargestSide; ++extent) {
        for (int32_t source = Trunc(extent / LargestZoom); source <= extent; ++source) {
            check(extent, source);
        }
    }
}

// The source area's first column or row, as the loupe centres it.
int32_t Origin(int32_t extent, int32_t source) {
    return Trunc(extent * 0.5 - source * 0.5);
}

} // namespace

TEST(StretchMapping, EveryColumnAsTheSystemStretchesIt) {
    // The capture is a column wider than the loupe; each of its pixels holds its own column.
    Surface row(LargestSide + 1, 1), stretched(LargestSide, 1);
    for (int32_t x = 0; x <= LargestSide; ++x) {
        row.Pixels[x] = static_cast<uint32_t>(x);
    }
    int failures = 0;
    ForEveryStretch([&](int32_t extent, int32_t source) {
        const int32_t origin = Origin(extent, source);
        ::StretchBlt(stretched.Dc.Get(), 0, 0, extent, 1, row.Dc.Get(), origin, 0, source, 1,
                     SRCCOPY);
        ::GdiFlush();
        for (int32_t d = 0; d < extent && failures < 10; ++d) {
            if (stretched.At(d, 0) !=
                static_cast<uint32_t>(origin + StretchedFrom(d, extent, source))) {
                ADD_FAILURE() << source << " columns over " << extent << ": column " << d
                              << " shows " << stretched.At(d, 0) - origin;
                ++failures;
                break;
            }
        }
    });
}

TEST(StretchMapping, EveryRowAsTheSystemStretchesIt) {
    Surface column(1, LargestSide + 1), stretched(1, LargestSide);
    for (int32_t y = 0; y <= LargestSide; ++y) {
        column.Pixels[y] = static_cast<uint32_t>(y);
    }
    int failures = 0;
    ForEveryStretch([&](int32_t extent, int32_t source) {
        const int32_t origin = Origin(extent, source);
        ::StretchBlt(stretched.Dc.Get(), 0, 0, 1, extent, column.Dc.Get(), 0, origin, 1, source,
                     SRCCOPY);
        ::GdiFlush();
        for (int32_t d = 0; d < extent && failures < 10; ++d) {
            if (stretched.At(0, d) !=
                static_cast<uint32_t>(origin + StretchedFrom(d, extent, source))) {
                ADD_FAILURE() << source << " rows over " << extent << ": row " << d << " shows "
                              << stretched.At(0, d) - origin;
                ++failures;
                break;
            }
        }
    });
}

// Both axes at once, over a picture whose every pixel names its place: the system's stretch
// and the enlargement give the same pixels.
TEST(StretchMapping, WholePicturesAsTheSystemStretchesThem) {
    const int32_t sizes[][2] = {{200, 200}, {201, 199}, {50, 53}, {500, 500}, {333, 120}};
    for (const auto& size : sizes) {
        for (const float zoom : {1.0f, 2.0f, 2.5f, 3.7f, 4.0f, 5.5f, 8.0f}) {
            SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1] << " at " << zoom);
            const LoupeGeometry g = ComputeGeometry({600, 600}, size[0], size[1], zoom);
            Surface capture(g.LoupeCx + 1, g.LoupeCy + 1);
            for (int32_t y = 0; y <= g.LoupeCy; ++y) {
                for (int32_t x = 0; x <= g.LoupeCx; ++x) {
                    capture.Pixels[static_cast<size_t>(y) * capture.Cx + x] =
                        (static_cast<uint32_t>(x) << 12) | static_cast<uint32_t>(y);
                }
            }
            const Point origin = StretchOrigin(g);
            Surface system(g.LoupeCx, g.LoupeCy), own(g.LoupeCx, g.LoupeCy);
            ::StretchBlt(system.Dc.Get(), 0, 0, g.LoupeCx, g.LoupeCy, capture.Dc.Get(), origin.X,
                         origin.Y, g.SourceCx, g.SourceCy, SRCCOPY);
            ::GdiFlush();
            const size_t stride = static_cast<size_t>(capture.Cx);
            Enlarge(capture.Pixels + static_cast<size_t>(origin.Y) * stride + origin.X, stride,
                    capture.Cx - origin.X, own.Pixels, g.LoupeCx, g.LoupeCy,
                    StretchedIndices(g.LoupeCx, g.SourceCx),
                    StretchedIndices(g.LoupeCy, g.SourceCy));
            for (int32_t y = 0; y < g.LoupeCy; ++y) {
                for (int32_t x = 0; x < g.LoupeCx; ++x) {
                    ASSERT_EQ(own.At(x, y), system.At(x, y)) << x << ", " << y;
                }
            }
        }
    }
}
