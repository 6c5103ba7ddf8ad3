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
        std::vector<uint32_t> saved;
        layer.Save(picture.data(), saved);
        layer.Apply(picture.data());
        size_t drawn = 0;
        for (size_t i = 0; i < picture.size(); ++i) {
            const uint32_t expected = drawing[i] != 0 ? drawing[i] & 0xFFFFFF : before[i];
            EXPECT_EQ(picture[i] & 0xFFFFFF, expected) << i;
            drawn += drawing[i] != 0 ? 1 : 0;
        }
        EXPECT_EQ(layer.Pixels(), drawn);
        layer.Restore(picture.data(), saved);
        EXPECT_EQ(picture, before);
    }
}

TEST(Overlay, AnEmptyLayerChangesNothing) {
    const Overlay layer;
    Picture picture{1, 2, 3};
    std::vector<uint32_t> saved;
    layer.Save(picture.data(), saved);
    layer.Apply(picture.data());
    layer.Restore(picture.data(), saved);
    EXPECT_EQ(picture, (Picture{1, 2, 3}));
    EXPECT_TRUE(saved.empty());
}
