/*
 * Maps between the pixels of the enlarged view and the source pixels stretched onto them, in
 * integer arithmetic and one axis at a time. StretchedFrom goes from window to source and
 * FirstShowing inverts it, so spans, copy indices and grid lines agree on every edge. The
 * functions taking a LoupeGeometry apply this to both axes.
 */
#include "loupe/pixel_grid.h"

namespace {

// Floor division for a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // Division truncates toward zero, so a negative inexact quotient is one too high: -1 / 6 gives
    // 0, corrected to -1.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The first column that shows source column k or one after it, within [0, extent]. Column d
// shows at least k when (2d + 1) * sourceExtent - 1 >= 2 * extent * k, that is when 2d + 1
// reaches m = ceil((2 * extent * k + 1) / sourceExtent).
int32_t FirstShowing(int64_t k, int32_t extent, int32_t sourceExtent) {
    if (k <= 0) {
        return 0;
    }
    // For extent 8, sourceExtent 3 and k = 1, m is 19 / 3 = 6 and d is 3: column 3 shows source 1,
    // column 2 still source 0.
    const int64_t m = (2 * int64_t{extent} * k + 1 + sourceExtent - 1) / sourceExtent;
    const int64_t d = m / 2;
    return static_cast<int32_t>(d < extent ? d : extent);
}

} // namespace

int32_t StretchedFrom(int32_t d, int32_t extent, int32_t sourceExtent) {
    // The - 1 settles ties: with 4 columns stretched over 2, column 0 has its centre at exactly
    // 1.0 and takes 3 / 4 = 0.
    return static_cast<int32_t>(
        FloorDiv((2 * int64_t{d} + 1) * sourceExtent - 1, 2 * int64_t{extent}));
}

std::vector<int32_t> StretchedIndices(int32_t extent, int32_t sourceExtent) {
    std::vector<int32_t> from;
    if (extent <= 0 || sourceExtent <= 0) {
        return from;
    }
    from.reserve(static_cast<size_t>(extent));
    for (int32_t d = 0; d < extent; ++d) {
        from.push_back(StretchedFrom(d, extent, sourceExtent));
    }
    return from;
}

Span StretchedSpan(int32_t index, int32_t extent, int32_t sourceExtent) {
    if (extent <= 0 || sourceExtent <= 0 || index < 0 || index >= sourceExtent) {
        return {};
    }
    // One span ends where the next begins; when shrinking, both ends may coincide, leaving a
    // skipped source column empty.
    return {FirstShowing(index, extent, sourceExtent),
            FirstShowing(int64_t{index} + 1, extent, sourceExtent)};
}

std::vector<int32_t> GridLines(int32_t extent, int32_t sourceExtent) {
    std::vector<int32_t> lines;
    if (extent <= 0 || sourceExtent <= 0) {
        return lines;
    }
    // No column from 0 on yields -1, so column 0 gets a line.
    int32_t before = -1;
    for (int32_t d = 0; d < extent; ++d) {
        const int32_t from = StretchedFrom(d, extent, sourceExtent);
        if (from != before) {
            lines.push_back(d);
            before = from;
        }
    }
    return lines;
}

PixelGrid GridFor(const LoupeGeometry& g, float zoom) {
    // Negated so that a NaN zoom gives no grid either.
    if (!(zoom >= GridFromZoom)) {
        return {};
    }
    return {GridLines(g.LoupeCx, g.SourceCx), GridLines(g.LoupeCy, g.SourceCy)};
}

Point StretchOrigin(const LoupeGeometry& g) {
    return {Trunc(g.LoupeCx * 0.5 - g.SourceCx * 0.5), Trunc(g.LoupeCy * 0.5 - g.SourceCy * 0.5)};
}

Point CentreInCapture(const LoupeGeometry& g) {
    return {Saturate(int64_t{g.Centre.X} - g.LoupeLeft),
            Saturate(int64_t{g.Centre.Y} - g.LoupeTop)};
}

std::optional<Rect> ScreenPixelSpan(const LoupeGeometry& g, Point onScreen) {
    const Point origin = StretchOrigin(g);
    // Relative to the stretch origin this is a source index; one outside the source gives an empty
    // span.
    const Span across = StretchedSpan(Saturate(int64_t{onScreen.X} - g.LoupeLeft - origin.X),
                                      g.LoupeCx, g.SourceCx);
    const Span down =
        StretchedSpan(Saturate(int64_t{onScreen.Y} - g.LoupeTop - origin.Y), g.LoupeCy, g.SourceCy);
    if (across.Empty() || down.Empty()) {
        return std::nullopt;
    }
    return Rect{across.First, down.First, across.Last, down.Last};
}

std::optional<Rect> CentrePixelSpan(const LoupeGeometry& g) {
    return ScreenPixelSpan(g, g.Centre);
}

Rect CentreFrameRect(const Rect& span) {
    return {span.Left - CentreFrameWidth, span.Top - CentreFrameWidth,
            span.Right + CentreFrameWidth, span.Bottom + CentreFrameWidth};
}
