// The heart's window region, worked out for the tests on their own: CreatePolygonRgn over the
// outline with the WINDING rule.
#pragma once

#include "loupe/geometry.h"

#include <cstdint>

// GDI puts a pixel's centre at its whole coordinates, so a pixel is in when the outline winds
// around the point (x, y); an edge holds its top end but not its bottom one, and a point on an
// edge goes to the region on its right. The side of an edge is an exact cross product.
inline bool InHeartRegion(const HeartOutline& outline, int32_t x, int32_t y) {
    int winding = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point a = outline[i], b = outline[(i + 1) % outline.size()];
        const int64_t side =
            (int64_t{b.X} - a.X) * (int64_t{y} - a.Y) - (int64_t{b.Y} - a.Y) * (int64_t{x} - a.X);
        if (a.Y <= y && y < b.Y && side > 0) {
            ++winding; // a downward edge passing right of the point
        } else if (b.Y <= y && y < a.Y && side < 0) {
            --winding; // an upward one
        }
    }
    return winding != 0;
}
