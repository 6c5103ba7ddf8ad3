/*
 * Recovers the opaque pixels of a drawing from two renderings, one over black and one over white,
 * and stamps them onto pictures. Building scans the renderings into runs, each with its place in
 * the picture, while the colours go one after another into a single list. Applying walks the runs
 * in the order they were added, so the list needs no positions of its own, but the two must stay
 * in step.
 */
#include "pixels/overlay.h"

#include <algorithm>
#include <cstring>

void Overlay::AddRow(const uint32_t* overBlack, const uint32_t* overWhite, size_t count,
                     size_t at) {
    constexpr uint32_t Colour = 0xFFFFFF;
    size_t i = 0;
    while (i < count) {
        if (((overBlack[i] ^ overWhite[i]) & Colour) != 0) {
            ++i;
            continue;
        }
        const size_t first = i;
        while (i < count && ((overBlack[i] ^ overWhite[i]) & Colour) == 0) {
            Drawn.push_back(overBlack[i]);
            ++i;
        }
        Runs.push_back({at + first, i - first});
    }
}

Overlay Overlay::FromDrawings(const uint32_t* overBlack, const uint32_t* overWhite, size_t count) {
    Overlay layer;
    // The whole picture passes as one row, so a run may carry on from one row's end into the next.
    layer.AddRow(overBlack, overWhite, count, 0);
    return layer;
}

Overlay Overlay::FromDrawings(const uint32_t* overBlack, const uint32_t* overWhite, int32_t boxCx,
                              int32_t boxCy, int32_t left, int32_t top, int32_t pictureCx,
                              int32_t pictureCy) {
    Overlay layer;
    // In 64 bits: a box at the ends of the 32-bit range is clipped without overflow.
    const int64_t fromX = std::max<int64_t>(0, -int64_t{left});
    // A box 10 wide at left -3 of a picture 5 wide gives fromX 3 and toX 8: its columns 3 to 7
    // land on 0 to 4.
    const int64_t toX = std::min<int64_t>(boxCx, int64_t{pictureCx} - left);
    const int64_t fromY = std::max<int64_t>(0, -int64_t{top});
    const int64_t toY = std::min<int64_t>(boxCy, int64_t{pictureCy} - top);
    // The test on fromX keeps a box wholly beside the picture from turning a negative width into a
    // huge count.
    for (int64_t y = fromY; y < toY && fromX < toX; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(boxCx);
        const size_t at = static_cast<size_t>(top + y) * static_cast<size_t>(pictureCx) +
                          static_cast<size_t>(left + fromX);
        layer.AddRow(overBlack + row + fromX, overWhite + row + fromX,
                     static_cast<size_t>(toX - fromX), at);
    }
    return layer;
}

void Overlay::Apply(uint32_t* bits) const {
    const uint32_t* from = Drawn.data();
    for (const Run& run : Runs) {
        // Most runs are a frame's few pixels on one row, too short to be worth a call.
        if (run.Length <= 4) {
            for (size_t i = 0; i < run.Length; ++i) {
                bits[run.At + i] = from[i];
            }
        } else {
            std::memcpy(bits + run.At, from, run.Length * sizeof(uint32_t));
        }
        from += run.Length;
    }
}
