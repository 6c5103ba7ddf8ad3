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

} // namespace

LoupeGeometry ComputeGeometry(Point cursor, int32_t length, int32_t width, float zoom) {
    LoupeGeometry g;
    const double z = static_cast<double>(zoom);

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
    return g;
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

std::optional<LabelBox> LabelBoxFor(int32_t loupeForm, int32_t loupeCx) {
    switch (loupeForm) {
    case 0:
        return LabelBox{{5, 5, 40, 19}, {10, 4}};
    case 1:
    case 2:
        return LabelBox{{Trunc(loupeCx * 0.5 - 10), 5, Trunc(loupeCx * 0.5 + 23), 19},
                        {Trunc(loupeCx * 0.5 - 8), 4}};
    default:
        return std::nullopt;
    }
}
