#include "loupe/pixel_grid.h"
#include "unit/printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The stretch worked out on its own, in exact fractions: column d's centre lies
// (2d + 1) * source / (2 * extent) source pixels in, and the source pixel that holds it shows
// there; a centre exactly on an edge between two source pixels shows the one before.
int32_t UnderTheCentre(int32_t d, int32_t extent, int32_t source) {
    const int64_t in = (2 * int64_t{d} + 1) * source, per = 2 * int64_t{extent};
    return static_cast<int32_t>(in % per == 0 ? in / per - 1 : in / per);
}

struct Stretch {
    int32_t Extent;
    float Zoom;
    int32_t Source() const { return Trunc(Extent / static_cast<double>(Zoom)); }
};

// Sizes the options dialog sets, odd ones, and the zooms with and without whole ratios.
std::vector<Stretch> Stretches() {
    std::vector<Stretch> all;
    for (const int32_t extent : {50, 51, 53, 99, 100, 177, 200, 201, 333, 413, 499, 500}) {
        for (const float zoom : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.7f, 4.0f, 5.5f, 7.9f, 8.0f}) {
            all.push_back({extent, zoom});
        }
    }
    return all;
}

} // namespace

TEST(PixelGrid, EachColumnShowsTheSourcePixelUnderItsCentre) {
    for (const Stretch& s : Stretches()) {
        for (int32_t d = 0; d < s.Extent; ++d) {
            ASSERT_EQ(StretchedFrom(d, s.Extent, s.Source()),
                      UnderTheCentre(d, s.Extent, s.Source()))
                << s.Extent << " at zoom " << s.Zoom << ", column " << d;
        }
    }
    // Centres exactly on an edge: 12 pixels over 50 (zoom 4) puts column 12's centre on the
    // edge between source pixels 2 and 3; 80 over 200 (zoom 2.5) column 2's between 0 and 1.
    EXPECT_EQ(StretchedFrom(12, 50, 12), 2);
    EXPECT_EQ(StretchedFrom(13, 50, 12), 3);
    EXPECT_EQ(StretchedFrom(2, 200, 80), 0);
    EXPECT_EQ(StretchedFrom(3, 200, 80), 1);
}

TEST(PixelGrid, LinesLieOnTheFirstColumnOfEachEnlargedPixel) {
    struct Case {
        int32_t Extent;
        float Zoom;
        std::vector<int32_t> Lines;
    };
    const Case cases[] = {
        // Zoom 4 over 50: 12 source pixels, one of them five columns wide where a centre
        // falls on an edge.
        {50, 4.0f, {0, 4, 8, 13, 17, 21, 25, 29, 33, 38, 42, 46}},
        {51, 4.0f, {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47}},
        {53, 5.5f, {0, 6, 12, 18, 24, 29, 35, 41, 47}},
        {50, 8.0f, {0, 8, 17, 25, 33, 42}},
        {200, 5.5f, {0,   6,   11,  17,  22,  28,  33,  39,  44,  50,  56,  61,
                     67,  72,  78,  83,  89,  94,  100, 106, 111, 117, 122, 128,
                     133, 139, 144, 150, 156, 161, 167, 172, 178, 183, 189, 194}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridLines(c.Extent, Stretch{c.Extent, c.Zoom}.Source()), c.Lines)
            << c.Extent << " at zoom " << c.Zoom;
    }
    // Whole ratios: a line every zoom columns.
    for (const float zoom : {4.0f, 5.0f, 8.0f}) {
        const std::vector<int32_t> lines = GridLines(200, Trunc(200 / zoom));
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], static_cast<int32_t>(i * zoom)) << zoom;
        }
    }
}

// The lines and the spans are one partition of the columns: each source pixel's span is the
// run of columns that show it, the spans follow each other without gap from the first column
// to the last, and a line stands at the start of each.
TEST(PixelGrid, SpansAndLinesFollowTheStretch) {
    for (const Stretch& s : Stretches()) {
        SCOPED_TRACE(testing::Message() << s.Extent << " at zoom " << s.Zoom);
        const int32_t source = s.Source();
        const std::vector<int32_t> lines = GridLines(s.Extent, source);
        ASSERT_EQ(lines.size(), static_cast<size_t>(source));
        int32_t next = 0;
        for (int32_t k = 0; k < source; ++k) {
            const Span span = StretchedSpan(k, s.Extent, source);
            ASSERT_EQ(span.First, next) << k;
            ASSERT_EQ(span.First, lines[static_cast<size_t>(k)]) << k;
            // As wide as the zoom, to the column.
            ASSERT_GE(span.Last - span.First, s.Extent / source) << k;
            ASSERT_LE(span.Last - span.First, (s.Extent + source - 1) / source) << k;
            for (int32_t d = span.First; d < span.Last; ++d) {
                ASSERT_EQ(UnderTheCentre(d, s.Extent, source), k) << d;
            }
            next = span.Last;
        }
        EXPECT_EQ(next, s.Extent);
    }
    EXPECT_TRUE(StretchedSpan(-1, 200, 50).Empty());
    EXPECT_TRUE(StretchedSpan(50, 200, 50).Empty());
    EXPECT_TRUE(StretchedSpan(0, 0, 50).Empty());
    EXPECT_TRUE(StretchedSpan(0, 200, 0).Empty());
    EXPECT_TRUE(GridLines(0, 0).empty());
    EXPECT_TRUE(GridLines(-5, 3).empty());
}

// What the enlargement copies from is the stretch itself: each column lies in the span of the
// source pixel it copies, and a line stands where the copied pixel changes.
TEST(PixelGrid, TheEnlargementCopiesFromTheSpansAndChangesOnTheLines) {
    for (const Stretch& s : Stretches()) {
        SCOPED_TRACE(testing::Message() << s.Extent << " at zoom " << s.Zoom);
        const int32_t source = s.Source();
        const std::vector<int32_t> from = StretchedIndices(s.Extent, source);
        ASSERT_EQ(from.size(), static_cast<size_t>(s.Extent));
        const std::vector<int32_t> lines = GridLines(s.Extent, source);
        size_t line = 0;
        for (int32_t d = 0; d < s.Extent; ++d) {
            const int32_t k = from[static_cast<size_t>(d)];
            ASSERT_GE(k, 0) << d;
            ASSERT_LT(k, source) << d;
            const Span span = StretchedSpan(k, s.Extent, source);
            ASSERT_TRUE(d >= span.First && d < span.Last) << d;
            const bool changes = d == 0 || from[static_cast<size_t>(d) - 1] != k;
            const bool onLine = line < lines.size() && lines[line] == d;
            ASSERT_EQ(changes, onLine) << d;
            line += onLine ? 1 : 0;
        }
        EXPECT_EQ(line, lines.size());
    }
    EXPECT_TRUE(StretchedIndices(0, 5).empty());
    EXPECT_TRUE(StretchedIndices(5, 0).empty());
}

TEST(PixelGrid, TheGridShowsFromZoomFour) {
    struct Case {
        float Zoom;
        size_t Columns, Rows;
    };
    const Case cases[] = {{1.0f, 0, 0},   {3.5f, 0, 0},   {3.9f, 0, 0},
                          {4.0f, 75, 50}, {5.5f, 54, 36}, {8.0f, 37, 25}};
    for (const Case& c : cases) {
        const LoupeGeometry g = ComputeGeometry({500, 400}, 300, 200, c.Zoom);
        const PixelGrid grid = GridFor(g, c.Zoom);
        EXPECT_EQ(grid.Columns.size(), c.Columns) << c.Zoom;
        EXPECT_EQ(grid.Rows.size(), c.Rows) << c.Zoom;
        if (!grid.Columns.empty()) {
            EXPECT_EQ(grid.Columns, GridLines(300, g.SourceCx)) << c.Zoom;
            EXPECT_EQ(grid.Rows, GridLines(200, g.SourceCy)) << c.Zoom;
        }
    }
}

// The frame marks the enlarged pixel that shows the screen pixel at the loupe's centre.
TEST(PixelGrid, TheCentrePixelIsTheOneThePointerStandsOn) {
    struct Case {
        const char* Name;
        Point Cursor;
        int32_t Cx, Cy;
        float Zoom;
        Rect Span;
    };
    const Case cases[] = {
        {"defaults", {500, 400}, 200, 200, 2.0f, {100, 100, 102, 102}},
        {"zoom 4", {500, 400}, 200, 200, 4.0f, {100, 100, 104, 104}},
        {"zoom 5.5", {500, 400}, 200, 200, 5.5f, {100, 100, 106, 106}},
        // The source area's middle falls between two pixels: the centre's is right of it.
        {"zoom 8", {500, 400}, 200, 200, 8.0f, {104, 104, 112, 112}},
        {"odd sizes", {500, 400}, 201, 99, 3.0f, {102, 51, 105, 54}},
        {"odd size at negative places", {-10, -10}, 201, 201, 8.0f, {96, 96, 105, 105}},
        {"the smallest at zoom 8", {500, 400}, 50, 50, 8.0f, {25, 25, 33, 33}},
        {"zoom 1: one pixel", {500, 400}, 500, 500, 1.0f, {250, 250, 251, 251}},
        {"wide and low at 5.5", {500, 400}, 333, 177, 5.5f, {172, 94, 178, 100}},
    };
    for (const Case& c : cases) {
        const LoupeGeometry g = ComputeGeometry(c.Cursor, c.Cx, c.Cy, c.Zoom);
        const auto span = CentrePixelSpan(g);
        ASSERT_TRUE(span) << c.Name;
        EXPECT_EQ(*span, c.Span) << c.Name;
        // Every pixel of the span, and none beside it, shows the centre's pixel.
        const Point centre = CentreInCapture(g), origin = StretchOrigin(g);
        for (int32_t x = span->Left - 1; x <= span->Right; ++x) {
            EXPECT_EQ(origin.X + StretchedFrom(x, g.LoupeCx, g.SourceCx) == centre.X,
                      x >= span->Left && x < span->Right)
                << c.Name << ", column " << x;
        }
        for (int32_t y = span->Top - 1; y <= span->Bottom; ++y) {
            EXPECT_EQ(origin.Y + StretchedFrom(y, g.LoupeCy, g.SourceCy) == centre.Y,
                      y >= span->Top && y < span->Bottom)
                << c.Name << ", row " << y;
        }
        EXPECT_EQ(CentreFrameRect(*span),
                  (Rect{span->Left - 2, span->Top - 2, span->Right + 2, span->Bottom + 2}))
            << c.Name;
    }
}

// After an arrow key an odd size's centre lies a pixel left of where the geometry puts it;
// the frame follows the pixel, not the loupe's middle.
TEST(PixelGrid, TheCentrePixelFollowsTheCentreWithinTheLoupe) {
    LoupeGeometry g = ComputeGeometry({500, 400}, 201, 201, 4.0f);
    const Rect placed = *CentrePixelSpan(g);
    g.Centre = {g.LoupeLeft + 100, g.LoupeTop + 100};
    const Rect stepped = *CentrePixelSpan(g);
    EXPECT_EQ(stepped.Right, placed.Left);
    EXPECT_EQ(stepped.Bottom, placed.Top);
}

TEST(PixelGrid, NoCentrePixelWhereTheStretchShowsNone) {
    EXPECT_FALSE(CentrePixelSpan(ComputeGeometry({5, 5}, 0, 0, 2.0f)));
    EXPECT_FALSE(CentrePixelSpan(ComputeGeometry({0, 0}, -31, -32768, 1.0f)));
    LoupeGeometry far = ComputeGeometry({500, 400}, 200, 200, 2.0f);
    far.Centre = {0, 0};
    EXPECT_FALSE(CentrePixelSpan(far));
}

// Any screen pixel the enlarged area holds, as the measuring mark is: its span is where the
// stretch shows it, on a monitor at negative x too, and a pixel just outside the area has none.
TEST(PixelGrid, AScreenPixelInTheEnlargedAreaHasItsSpan) {
    struct Case {
        const char* Name;
        Point Offset; // from the area's top-left screen pixel
        std::optional<Rect> Span;
    };
    const Case cases[] = {
        {"top-left", {0, 0}, Rect{0, 0, 4, 4}},
        {"bottom-right", {49, 49}, Rect{196, 196, 200, 200}},
        {"beside the area", {50, 0}, std::nullopt},
        {"above the area", {0, -1}, std::nullopt},
    };
    for (const Point cursor : {Point{500, 400}, Point{-300, 200}}) {
        const LoupeGeometry g = ComputeGeometry(cursor, 200, 200, 4.0f);
        const Point origin = StretchOrigin(g);
        for (const Case& c : cases) {
            const Point on{g.LoupeLeft + origin.X + c.Offset.X, g.LoupeTop + origin.Y + c.Offset.Y};
            EXPECT_EQ(ScreenPixelSpan(g, on), c.Span) << c.Name << " at x " << cursor.X;
        }
        EXPECT_EQ(ScreenPixelSpan(g, g.Centre), CentrePixelSpan(g));
    }
    // At a zoom that is not whole, the span is what the mapping says, column by column.
    const LoupeGeometry g = ComputeGeometry({-300, 200}, 201, 99, 2.5f);
    const Point origin = StretchOrigin(g);
    const auto span = ScreenPixelSpan(g, {g.LoupeLeft + origin.X + 12, g.LoupeTop + origin.Y + 3});
    ASSERT_TRUE(span);
    for (int32_t x = 0; x < g.LoupeCx; ++x) {
        EXPECT_EQ(StretchedFrom(x, g.LoupeCx, g.SourceCx) == 12, x >= span->Left && x < span->Right)
            << "column " << x;
    }
    for (int32_t y = 0; y < g.LoupeCy; ++y) {
        EXPECT_EQ(StretchedFrom(y, g.LoupeCy, g.SourceCy) == 3, y >= span->Top && y < span->Bottom)
            << "row " << y;
    }
}
