// Pixel mode of the enlarged view, free of Windows: which source pixel the stretch puts on
// each pixel of the window, the grid along the edges of the enlarged pixels, and the pixel
// under the pointer that the colour copy reads.
#pragma once

#include "base/geometry_types.h"
#include "loupe/geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

// The grid shows from this zoom on; below it the lines would cover most of each pixel.
constexpr float GridFromZoom = 4.0f;

// The source column that column d shows when sourceExtent columns are stretched over extent
// columns, as the system's stretch copies them: the one under d's centre,
// (d + 0.5) * sourceExtent / extent, where a centre that falls exactly on a source pixel's
// left edge takes the pixel before it. The same for rows. Both extents positive.
int32_t StretchedFrom(int32_t d, int32_t extent, int32_t sourceExtent);

// StretchedFrom for every column (or row) d in [0, extent): what the enlargement copies from.
// Empty when either extent is not positive.
std::vector<int32_t> StretchedIndices(int32_t extent, int32_t sourceExtent);

// The columns (or rows) [First, Last) that show source column index; empty when none does.
struct Span {
    int32_t First = 0;
    int32_t Last = 0;

    bool Empty() const { return Last <= First; }
    friend bool operator==(Span a, Span b) { return a.First == b.First && a.Last == b.Last; }
};
Span StretchedSpan(int32_t index, int32_t extent, int32_t sourceExtent);

// The columns a grid line lies on: the first column of each source pixel's stretched span,
// column 0 included, in ascending order. Empty when either extent is not positive.
std::vector<int32_t> GridLines(int32_t extent, int32_t sourceExtent);

struct PixelGrid {
    std::vector<int32_t> Columns;
    std::vector<int32_t> Rows;
};

// The grid of the enlarged view at zoom: no lines below GridFromZoom.
PixelGrid GridFor(const LoupeGeometry& g, float zoom);

// The capture's pixel at the top-left of the area the enlarged view stretches.
Point StretchOrigin(const LoupeGeometry& g);

// The screen pixel at the loupe's centre, in the coordinates of the capture beneath it.
Point CentreInCapture(const LoupeGeometry& g);

// The window pixels that show a screen pixel in the enlarged view; nothing where the stretch
// does not show it: outside the enlarged area, or with sizes from a hand-edited file.
std::optional<Rect> ScreenPixelSpan(const LoupeGeometry& g, Point onScreen);

// The same for the centre's screen pixel.
std::optional<Rect> CentrePixelSpan(const LoupeGeometry& g);

// What the frame around the centre pixel covers: two rings just outside its span.
constexpr int32_t CentreFrameWidth = 2;
Rect CentreFrameRect(const Rect& span);
