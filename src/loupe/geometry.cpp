#include "loupe/geometry.h"

namespace {

struct HeartFactor {
    double Fx;
    double Fy;
};

// Left half of the heart, from the bottom tip up to the top notch; y grows downward.
constexpr std::array<HeartFactor, 13> LeftHalf{{
    {0.5, 1.0},
    {0.26, 0.7},
    {0.12, 0.51},
    {0.06, 0.39},
    {0.0, 0.3},
    {0.03, 0.16},
    {0.09, 0.1},
    {0.15, 0.04},
    {0.27, 0.0},
    {0.37, 0.03},
    {0.44, 0.08},
    {0.49, 0.13},
    {0.5, 0.19},
}};

// The frame shrink factor is the single-precision 0.99, widened.
const double FrameShrink = static_cast<double>(0.99f);

LabelBox TopCentreLabel(int32_t loupeCx) {
    return {{Trunc(loupeCx * 0.5 - 10), 5, Trunc(loupeCx * 0.5 + 23), 19},
            {Trunc(loupeCx * 0.5 - 8), 4}};
}

// Where the edge from a to b crosses row y; the edge must cross it.
double Crossing(Point a, Point b, int32_t y) {
    return a.X + (static_cast<double>(y) - a.Y) * (static_cast<double>(b.X) - a.X) /
                     (static_cast<double>(b.Y) - a.Y);
}

// How many times the outline winds around the point (x, y), counted along a ray to the
// right: each edge crossing it downward adds one, upward takes one. An edge holds its top
// end and not its bottom one, and a point on an edge counts as right of it, so that of two
// regions that share an edge, the one to the right has its points.

int WindingNumber(const HeartOutline& outline, int32_t x, int32_t y) {
    int winding = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point a = outline[i];
        const Point b = outline[(i + 1) % outline.size()];
        if ((a.Y <= y) == (b.Y <= y)) {
            continue; // the edge lies wholly above or below the ray, or along it
        }
        if (Crossing(a, b, y) > x) {
            winding += b.Y > a.Y ? 1 : -1;
        }
    }
    return winding;
}

int32_t HeartLabelDrop(const HeartOutline& outline, int32_t loupeCx, int32_t loupeCy) {
    const Rect box = TopCentreLabel(loupeCx).Box;
    if (box.Left < 0 || box.Right > loupeCx) {
        return 0; // wider than the heart: no row can hold it
    }
    int32_t rowsInside = 0; // the rows up to y that lie inside, without a gap
    for (int32_t y = box.Top; y < loupeCy; ++y) {
        rowsInside = RowInsideOutline(outline, y, box.Left, box.Right) ? rowsInside + 1 : 0;
        if (rowsInside == box.Height()) {
            return y + 1 - box.Height() - box.Top;
        }
    }
    return 0;
}

} // namespace

// The window region is the outline filled with the WINDING rule. Its pixels are sampled at
// their whole coordinates, which are the pixels' centres for GDI: a pixel belongs to it
// when the outline winds around the point (x, y). Along a row the winding changes only where
// an edge crosses it: at the first whole x at or right of each crossing. So the row's first
// pixel and those points decide for all of it, a few dozen tests instead of one a pixel.
bool RowInsideOutline(const HeartOutline& outline, int32_t y, int32_t left, int32_t right) {
    if (left >= right) {
        return true;
    }
    if (WindingNumber(outline, left, y) == 0) {
        return false;
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point a = outline[i];
        const Point b = outline[(i + 1) % outline.size()];
        if ((a.Y <= y) == (b.Y <= y)) {
            continue;
        }
        const double crossing = Crossing(a, b, y);
        if (!(crossing > left && crossing < right)) {
            continue;
        }
        // The first whole x at or right of the crossing; rounded up by hand, as a call to
        // the library's ceil would bring x87 code into the 32-bit build.
        int32_t from = Trunc(crossing);
        from += from < crossing ? 1 : 0;
        if (from < right && WindingNumber(outline, from, y) == 0) {
            return false;
        }
    }
    return true;
}

LoupeGeometry ComputeGeometry(Point cursor, int32_t length, int32_t width, float zoom) {
    LoupeGeometry g;
    const double z = static_cast<double>(zoom);

    g.Centre = cursor;
    g.LoupeCx = length;
    g.LoupeCy = width;
    g.LoupeLeft = Trunc(cursor.X - g.LoupeCx * 0.5);
    g.LoupeTop = Trunc(cursor.Y - g.LoupeCy * 0.5);
    g.SourceCx = Trunc(g.LoupeCx / z);
    g.SourceCy = Trunc(g.LoupeCy / z);

    const double dx = g.LoupeCx * 0.5 - g.SourceCx * 0.5;
    const double dy = g.LoupeCy * 0.5 - g.SourceCy * 0.5;
    g.OuterRect = {0, 0, g.LoupeCx, g.LoupeCy};
    g.InnerRect = {1, 1, g.LoupeCx - 1, g.LoupeCy - 1};
    g.SourceRect = {Trunc(dx), Trunc(dy), g.SourceCx - Trunc(g.SourceCx * 0.5 - g.LoupeCx * 0.5),
                    Trunc(dy + g.SourceCy)};
    g.SourceInnerRect = {Trunc(dx + 1), Trunc(dy + 1), Trunc(dx + g.SourceCx - 1),
                         Trunc(dy + g.SourceCy - 1)};

    // The right half repeats the left half mirrored, in the same order (not reversed).
    for (size_t i = 0; i < LeftHalf.size(); ++i) {
        const Point left{Trunc(g.LoupeCx * LeftHalf[i].Fx), Trunc(g.LoupeCy * LeftHalf[i].Fy)};
        g.HeartPoints[i] = left;
        g.HeartPoints[i + LeftHalf.size()] = {g.LoupeCx - left.X, left.Y};
    }

    const double h = g.LoupeCx * 0.5;
    const double v = g.LoupeCy * 0.5;
    for (size_t i = 0; i < g.HeartPoints.size(); ++i) {
        const Point p = g.HeartPoints[i];
        g.HeartFramePoints[i] = {Trunc(p.X * FrameShrink + 1), Trunc(p.Y * FrameShrink + 1)};
        g.SourceHeartPoints[i] = {Trunc((h - h / z) + p.X / z), Trunc((v - v / z) + p.Y / z)};
    }
    g.HeartLabelDrop = HeartLabelDrop(g.HeartPoints, g.LoupeCx, g.LoupeCy);
    return g;
}

void MoveLoupeTo(LoupeGeometry& g, Point corner) {
    // In 64 bits, saturated: a wild size puts the corner far from the centre.
    g.Centre = {Saturate(int64_t{g.Centre.X} + corner.X - g.LoupeLeft),
                Saturate(int64_t{g.Centre.Y} + corner.Y - g.LoupeTop)};
    g.LoupeLeft = corner.X;
    g.LoupeTop = corner.Y;
}

void MoveCentreTo(LoupeGeometry& g, Point centre) {
    MoveLoupeTo(g, {Saturate(int64_t{g.LoupeLeft} + centre.X - g.Centre.X),
                    Saturate(int64_t{g.LoupeTop} + centre.Y - g.Centre.Y)});
    g.Centre = centre;
}

WindowShape WindowShapeFor(int32_t loupeForm) {
    switch (loupeForm) {
    case 1:
        return WindowShape::Ellipse;
    case 2:
        return WindowShape::Heart;
    default:
        return WindowShape::Rectangle;
    }
}

std::optional<LabelBox> LabelBoxFor(int32_t loupeForm, const LoupeGeometry& g) {
    switch (loupeForm) {
    case 0:
        return LabelBox{{5, 5, 40, 19}, {10, 4}};
    case 1:
        return TopCentreLabel(g.LoupeCx);
    case 2: {
        LabelBox label = TopCentreLabel(g.LoupeCx);
        label.Box.Top += g.HeartLabelDrop;
        label.Box.Bottom += g.HeartLabelDrop;
        label.Origin.Y += g.HeartLabelDrop;
        return label;
    }
    default:
        return std::nullopt;
    }
}
