#include "pixels/overlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Picture = std::vector<uint32_t>;

// A drawing of 0 marks a pixel left alone; any other value is drawn in that colour, whatever
// lies beneath. The fourth byte of each background is its own, which the layer ignores.
Picture Over(const Picture& drawing, uint32_t background) {
    Picture out(drawing.size());
    for (size_t i = 0; i < drawing.size(); ++i) {
        out[i] = drawing[i] != 0 ? (drawing[i] & 0xFFFFFF) | (background & 0xFF000000) : background;
    }
    return out;
}

const uint32_t Black = 0x00000001; // the drawn black: any value but the 0 of "left alone"

} // namespace

// Runs at the start, in the middle and at the end, one pixel long and long, black and white
// drawn on black and on white: the layer copies exactly what was drawn and nothing else.
TEST(Overlay, CopiesWhatTheDrawingPaintedAndNothingElse) {
    const Picture drawings[] = {
        {Black, 0, 0xFFFFFF, 0xFFFFFF, 0, 0x123456, Black},
        {0, 0, 0, 0, 0},
        {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {0, Black, 0, Black, 0, 0xABCDEF, 0xABCDEF, 0xABCDEF, 0},
    };
    for (const Picture& drawing : drawings) {
        const Overlay layer = Overlay::FromDrawings(
            Over(drawing, 0xFF000000).data(), Over(drawing, 0x00FFFFFF).data(), drawing.size());
        Picture picture(drawing.size());
        for (size_t i = 0; i < picture.size(); ++i) {
            picture[i] = 0x00A0B0C0 + static_cast<uint32_t>(i);
        }
        const Picture before = picture;
        layer.Apply(picture.data());
        size_t drawn = 0;
        for (size_t i = 0; i < picture.size(); ++i) {
            const uint32_t expected = drawing[i] != 0 ? drawing[i] & 0xFFFFFF : before[i];
            EXPECT_EQ(picture[i] & 0xFFFFFF, expected) << i;
            drawn += drawing[i] != 0 ? 1 : 0;
        }
        EXPECT_EQ(layer.Pixels(), drawn);
    }
}

// A drawing in a box of its own, placed on a larger picture, partly beyond its edges: the
// drawn pixels land at the box's place, and none outside the picture.
TEST(Overlay, ABoxLandsAtItsPlaceAndIsClippedToThePicture) {
    struct Case {
        int32_t Left, Top;
    };
    const int32_t boxCx = 3, boxCy = 2, cx = 5, cy = 4;
    // Every pixel of the box drawn but its top-right corner.
    const Picture drawing = {0x111111, 0x222222, 0, 0x444444, 0x555555, 0x666666};
    for (const Case c :
         {Case{1, 1}, Case{0, 0}, Case{3, 3}, Case{-2, -1}, Case{4, 0}, Case{-3, 0}, Case{0, 4}}) {
        SCOPED_TRACE(testing::Message() << c.Left << ", " << c.Top);
        const Overlay layer =
            Overlay::FromDrawings(Over(drawing, 0).data(), Over(drawing, 0x00FFFFFF).data(), boxCx,
                                  boxCy, c.Left, c.Top, cx, cy);
        Picture picture(cx * cy, 0x00ABCDEF);
        layer.Apply(picture.data());
        for (int32_t y = 0; y < cy; ++y) {
            for (int32_t x = 0; x < cx; ++x) {
                const int32_t bx = x - c.Left, by = y - c.Top;
                const bool inBox = bx >= 0 && by >= 0 && bx < boxCx && by < boxCy;
                const uint32_t d = inBox ? drawing[by * boxCx + bx] : 0;
                EXPECT_EQ(picture[y * cx + x], d != 0 ? d : 0x00ABCDEFu) << x << ", " << y;
            }
        }
    }
}

TEST(Overlay, AnEmptyLayerChangesNothing) {
    const Overlay layer;
    Picture picture{1, 2, 3};
    layer.Apply(picture.data());
    EXPECT_EQ(picture, (Picture{1, 2, 3}));
}
