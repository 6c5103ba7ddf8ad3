// The heart's zoom label and pixel mode's readout against the window region Windows makes of
// the heart: the loupe window's own HeartRegion, a CreatePolygonRgn of the outline.
#include "loupe/colour_readout.h"
#include "loupe/geometry.h"
#include "window/loupe_canvas.h"

#include <gtest/gtest.h>

namespace {

int PixelsInRegion(HRGN region, const Rect& box) {
    int inside = 0;
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
        for (int32_t x = box.Left; x < box.Right; ++x) {
            inside += ::PtInRegion(region, x, y) ? 1 : 0;
        }
    }
    return inside;
}

Rect Moved(const Rect& box, int32_t down) {
    return {box.Left, box.Top + down, box.Right, box.Bottom + down};
}

} // namespace

TEST(HeartRegion, TheLabelGoesToTheFirstRowTheRegionHolds) {
    const int32_t sizes[][2] = {{200, 200}, {300, 300}, {500, 500}, {500, 200}, {201, 200},
                                {333, 177}, {77, 413},  {50, 50},   {53, 50}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        const LoupeGeometry g = ComputeGeometry({0, 0}, size[0], size[1], 2.0f);
        const fw::Region region = HeartRegion(g.HeartPoints);
        ASSERT_TRUE(region);
        const Rect top = LabelBoxFor(1, g)->Box; // where the circle has it
        const Rect box = LabelBoxFor(2, g)->Box;
        const int area = box.Width() * box.Height();
        const int32_t down = box.Top - top.Top;
        for (int32_t above = 0; above < down; ++above) {
            EXPECT_LT(PixelsInRegion(region.Get(), Moved(top, above)), area) << above;
        }
        if (down > 0) {
            EXPECT_EQ(PixelsInRegion(region.Get(), box), area);
        } else {
            // A heart too small for the box: no row of it holds the whole box.
            for (int32_t more = 0; top.Bottom + more <= size[1]; ++more) {
                EXPECT_LT(PixelsInRegion(region.Get(), Moved(top, more)), area) << more;
            }
        }
    }
}

// Pixel mode's readout in the heart: with its margin, within the region Windows makes of the
// outline and of the frame's outline alike.
TEST(HeartRegion, TheReadoutLiesInsideTheRegionAndItsFrame) {
    const int32_t sizes[][2] = {{200, 200}, {300, 300}, {500, 500}, {500, 200},
                                {201, 200}, {333, 177}, {77, 413},  {150, 500}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        const LoupeGeometry g = ComputeGeometry({0, 0}, size[0], size[1], 2.0f);
        const auto readout = PlaceReadout(2, g, {142, 55});
        if (!readout) {
            continue;
        }
        const Rect kept{readout->Box.Left - 2, readout->Box.Top - 2, readout->Box.Right + 2,
                        readout->Box.Bottom + 2};
        const int area = kept.Width() * kept.Height();
        for (const HeartOutline* outline : {&g.HeartPoints, &g.HeartFramePoints}) {
            const fw::Region region = HeartRegion(*outline);
            ASSERT_TRUE(region);
            EXPECT_EQ(PixelsInRegion(region.Get(), kept), area);
        }
    }
}
