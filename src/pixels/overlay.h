// What the enlarged view draws over its picture at every paint that changes only with the
// geometry and the zoom (the frames and the zoom label): drawn once, kept as runs of pixels,
// and copied onto each paint's picture, over top-down 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Overlay {
public:
    Overlay() = default;

    // The drawing made twice, over a picture of black and over one of white (count pixels
    // each): a pixel it drew holds the same colour in both, one it left alone does not. Only
    // the colour counts, not the fourth byte. Drawing that mixes with what lies beneath it
    // would be taken for the picture where it differs, so the drawing must paint opaquely.
    static Overlay FromDrawings(const uint32_t* overBlack, const uint32_t* overWhite, size_t count);
    // The same for a drawing of boxCx x boxCy pixels that stands at (left, top) of a picture
    // of pictureCx x pictureCy: what falls outside the picture is left out.
    static Overlay FromDrawings(const uint32_t* overBlack, const uint32_t* overWhite, int32_t boxCx,
                                int32_t boxCy, int32_t left, int32_t top, int32_t pictureCx,
                                int32_t pictureCy);

    // The drawn pixels onto bits, a picture of the same size.
    void Apply(uint32_t* bits) const;

    size_t Pixels() const { return Drawn.size(); }

private:
    // The drawn runs of one row of the drawings, count pixels, whose first is the picture's
    // pixel at.
    void AddRow(const uint32_t* overBlack, const uint32_t* overWhite, size_t count, size_t at);

    struct Run {
        size_t At;     // the run's first pixel in the picture
        size_t Length; // pixels
    };
    std::vector<Run> Runs;       // in ascending order, none touching the next
    std::vector<uint32_t> Drawn; // the runs' pixels, one after another
};
