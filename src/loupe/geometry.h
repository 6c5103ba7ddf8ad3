// Where the loupe stands and what it draws, from one cursor position and the settings.
// Every fraction is a double computed one operation at a time in the order written, so the
// results match to the last bit on every build (see the README on floating-point flags).
#pragma once

#include "base/geometry_types.h"

#include <array>
#include <cstdint>
#include <optional>

constexpr int HeartPointCount = 26;
using HeartOutline = std::array<Point, HeartPointCount>;

struct LoupeGeometry {
    // The screen point the loupe stands on: its pixel is the one the colour copy reads. It
    // moves with the loupe.
    Point Centre;
    int32_t LoupeLeft = 0;
    int32_t LoupeTop = 0;
    int32_t LoupeCx = 0;
    int32_t LoupeCy = 0;
    int32_t SourceCx = 0;
    int32_t SourceCy = 0;
    HeartOutline HeartPoints{};
    HeartOutline HeartFramePoints{};
    HeartOutline SourceHeartPoints{};
    Rect OuterRect;
    Rect InnerRect;
    Rect SourceRect;
    Rect SourceInnerRect;
    // How far the zoom label goes down on the heart, out of the notch between its lobes
    // (see LabelBoxFor).
    int32_t HeartLabelDrop = 0;
};

// length is the loupe's extent along x and width its extent along y.
LoupeGeometry ComputeGeometry(Point cursor, int32_t length, int32_t width, float zoom);

// Whether every pixel of row y from left to right (exclusive) lies in the region that
// CreatePolygonRgn makes of the outline with the WINDING rule, pixels sampled at their whole
// coordinates as GDI samples them.
bool RowInsideOutline(const HeartOutline& outline, int32_t y, int32_t left, int32_t right);

// The loupe moved so that its top-left corner is at corner; its centre keeps its place in it.
void MoveLoupeTo(LoupeGeometry& g, Point corner);

// The loupe moved so that its centre is at centre: the corner goes as far as the centre
// does. Taken from the centre itself, not from the corner plus half the size, which for an
// odd size lies a pixel off it.
void MoveCentreTo(LoupeGeometry& g, Point centre);

// Where the loupe stands on the screen.
inline Rect ScreenRect(const LoupeGeometry& g) {
    return {g.LoupeLeft, g.LoupeTop, g.LoupeLeft + g.LoupeCx, g.LoupeTop + g.LoupeCy};
}

enum class WindowShape { Rectangle, Ellipse, Heart };

// Loupe_Form 1 is an ellipse, 2 a heart; every other value a rectangle.
WindowShape WindowShapeFor(int32_t loupeForm);

struct LabelBox {
    Rect Box;     // the rounded box behind the zoom label
    Point Origin; // top-left of the label text
};

// The rectangle's label stands in its top-left corner, the circle's and the heart's at the
// top centre. At the top centre the heart has the notch between its lobes, which its window
// region cuts away, so there the box and its text go down to the first row at which every
// pixel of the box lies inside the heart; a heart too small for the box keeps it at the top.
// No label for shapes other than 0, 1 and 2.
std::optional<LabelBox> LabelBoxFor(int32_t loupeForm, const LoupeGeometry& g);
