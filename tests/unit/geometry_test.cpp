#include "loupe/geometry.h"
#include "unit/heart_reference.h"
#include "unit/printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

HeartOutline Outline(std::vector<Point> points) {
    HeartOutline outline{};
    std::copy(points.begin(), points.end(), outline.begin());
    return outline;
}

} // namespace

struct PlacementCase {
    const char* Name;
    Point Cursor;
    int32_t Length, Width;
    float Zoom;
    int32_t Left, Top, SourceCx, SourceCy;
    Rect Source, SourceInner;
};

TEST(Geometry, PlacementAndSourceArea) {
    const PlacementCase cases[] = {
        {"defaults",
         {500, 400},
         200,
         200,
         2.0f,
         400,
         300,
         100,
         100,
         {50, 50, 150, 150},
         {51, 51, 149, 149}},
        {"zoom 3",
         {500, 400},
         200,
         200,
         3.0f,
         400,
         300,
         66,
         66,
         {67, 67, 133, 133},
         {68, 68, 132, 132}},
        // Halves of odd sizes, and negative positions, are cut toward zero.
        {"odd size at the screen corner",
         {0, 0},
         201,
         200,
         2.0f,
         -100,
         -100,
         100,
         100,
         {50, 50, 150, 150},
         {51, 51, 149, 149}},
        {"wide, zoom 1.5",
         {10, 10},
         300,
         150,
         1.5f,
         -140,
         -65,
         200,
         100,
         {50, 25, 250, 125},
         {51, 26, 249, 124}},
        {"zoom 8",
         {0, 0},
         500,
         500,
         8.0f,
         -250,
         -250,
         62,
         62,
         {219, 219, 281, 281},
         {220, 220, 280, 280}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const LoupeGeometry g = ComputeGeometry(c.Cursor, c.Length, c.Width, c.Zoom);
        EXPECT_EQ(g.LoupeLeft, c.Left);
        EXPECT_EQ(g.LoupeTop, c.Top);
        EXPECT_EQ(g.LoupeCx, c.Length);
        EXPECT_EQ(g.LoupeCy, c.Width);
        EXPECT_EQ(g.SourceCx, c.SourceCx);
        EXPECT_EQ(g.SourceCy, c.SourceCy);
        EXPECT_EQ(g.OuterRect, (Rect{0, 0, c.Length, c.Width}));
        EXPECT_EQ(g.InnerRect, (Rect{1, 1, c.Length - 1, c.Width - 1}));
        EXPECT_EQ(g.SourceRect, c.Source);
        EXPECT_EQ(g.SourceInnerRect, c.SourceInner);
    }
}

TEST(Geometry, HeartOutlinesAtTheDefaults) {
    const LoupeGeometry g = ComputeGeometry({500, 400}, 200, 200, 2.0f);
    EXPECT_EQ(
        g.HeartPoints,
        Outline({{100, 200}, {52, 140},  {24, 102}, {12, 78},  {0, 60},   {6, 32},   {18, 20},
                 {30, 8},    {54, 0},    {74, 6},   {88, 16},  {98, 26},  {100, 38}, {100, 200},
                 {148, 140}, {176, 102}, {188, 78}, {200, 60}, {194, 32}, {182, 20}, {170, 8},
                 {146, 0},   {126, 6},   {112, 16}, {102, 26}, {100, 38}}));
    EXPECT_EQ(
        g.HeartFramePoints,
        Outline({{100, 199}, {52, 139},  {24, 101}, {12, 78},  {1, 60},   {6, 32},   {18, 20},
                 {30, 8},    {54, 1},    {74, 6},   {88, 16},  {98, 26},  {100, 38}, {100, 199},
                 {147, 139}, {175, 101}, {187, 78}, {199, 60}, {193, 32}, {181, 20}, {169, 8},
                 {145, 1},   {125, 6},   {111, 16}, {101, 26}, {100, 38}}));
    EXPECT_EQ(
        g.SourceHeartPoints,
        Outline({{100, 150}, {76, 120},  {62, 101}, {56, 89},  {50, 80},  {53, 66},  {59, 60},
                 {65, 54},   {77, 50},   {87, 53},  {94, 58},  {99, 63},  {100, 69}, {100, 150},
                 {124, 120}, {138, 101}, {144, 89}, {150, 80}, {147, 66}, {141, 60}, {135, 54},
                 {123, 50},  {113, 53},  {106, 58}, {101, 63}, {100, 69}}));
}

TEST(Geometry, MirroredHalfUsesTheIntegerWidth) {
    const LoupeGeometry g = ComputeGeometry({0, 0}, 201, 200, 2.0f);
    EXPECT_EQ(g.HeartPoints[0], (Point{100, 200}));
    EXPECT_EQ(g.HeartPoints[13], (Point{101, 200}));
    // 200 * 0.15 is exactly 30 in double precision, though 0.15 itself is not.
    EXPECT_EQ(ComputeGeometry({0, 0}, 200, 200, 2.0f).HeartPoints[7].X, 30);
}

TEST(Geometry, ZoomOneMakesTheSourceTheWholeWindow) {
    const LoupeGeometry g = ComputeGeometry({300, 300}, 200, 160, 1.0f);
    EXPECT_EQ(g.SourceRect, g.OuterRect);
    EXPECT_EQ(g.SourceHeartPoints, g.HeartPoints);
}

// Sizes that only a hand-edited settings file can bring still give defined numbers.
TEST(Geometry, WildSizesStayDefined) {
    const LoupeGeometry zero = ComputeGeometry({5, 5}, 0, 0, 2.0f);
    EXPECT_EQ(zero.SourceCx, 0);
    EXPECT_EQ(zero.OuterRect, (Rect{0, 0, 0, 0}));
    const LoupeGeometry negative = ComputeGeometry({0, 0}, -31, -32768, 1.0f);
    EXPECT_EQ(negative.LoupeLeft, 15);
    EXPECT_EQ(negative.LoupeTop, 16384);
    EXPECT_EQ(negative.SourceCy, -32768);
    const LoupeGeometry huge = ComputeGeometry({0, 0}, 32767, 32767, 1.0f);
    EXPECT_EQ(huge.SourceRect, huge.OuterRect);
}

TEST(Geometry, WindowShapeByForm) {
    EXPECT_EQ(WindowShapeFor(0), WindowShape::Rectangle);
    EXPECT_EQ(WindowShapeFor(1), WindowShape::Ellipse);
    EXPECT_EQ(WindowShapeFor(2), WindowShape::Heart);
    EXPECT_EQ(WindowShapeFor(3), WindowShape::Rectangle);
    EXPECT_EQ(WindowShapeFor(-1), WindowShape::Rectangle);
}

TEST(Geometry, LabelBoxByForm) {
    const LoupeGeometry g = ComputeGeometry({500, 400}, 200, 200, 2.0f);
    const auto rectangle = LabelBoxFor(0, g);
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(rectangle->Box, (Rect{5, 5, 40, 19}));
    EXPECT_EQ(rectangle->Origin, (Point{10, 4}));
    const auto circle = LabelBoxFor(1, g);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->Box, (Rect{90, 5, 123, 19}));
    EXPECT_EQ(circle->Origin, (Point{92, 4}));
    EXPECT_EQ(LabelBoxFor(1, ComputeGeometry({0, 0}, 201, 200, 2.0f))->Box, (Rect{90, 5, 123, 19}));
    EXPECT_FALSE(LabelBoxFor(3, g));
    EXPECT_FALSE(LabelBoxFor(-1, g));
}

namespace {

// The pixels of a box (right and bottom exclusive) that lie inside the heart's region.
int PixelsInHeart(const HeartOutline& outline, const Rect& box) {
    int inside = 0;
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
        for (int32_t x = box.Left; x < box.Right; ++x) {
            inside += InHeartRegion(outline, x, y) ? 1 : 0;
        }
    }
    return inside;
}

Rect Moved(const Rect& box, int32_t down) {
    return {box.Left, box.Top + down, box.Right, box.Bottom + down};
}

} // namespace

// At the top centre the heart's label box lies in the notch between the lobes, which the
// window region cuts away; it goes down, with its text, to the first row that holds it.
TEST(Geometry, HeartLabelGoesDownToTheFirstRowInsideTheHeart) {
    struct Case {
        int32_t Cx, Cy;
        int AtTheTop; // of the box's 462 pixels, those inside the heart where the circle has it
        int32_t Top;  // the box's top row on the heart
    };
    const Case cases[] = {
        {200, 200, 71, 38}, // the box hangs over the notch's sides
        {300, 300, 0, 57},  // the notch is wider than the box
        {500, 500, 0, 95},  // the largest the dialog sets
        {500, 200, 0, 38},  // wide and low: a flatter notch
        {201, 200, 61, 39}, // an odd width: the halves meet at a slant
        {50, 50, 451, 5},   // no row holds it: it stays where the circle has it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Cx << " x " << c.Cy);
        const LoupeGeometry g = ComputeGeometry({400, 300}, c.Cx, c.Cy, 2.0f);
        const LabelBox circle = *LabelBoxFor(1, g);
        const auto heart = LabelBoxFor(2, g);
        ASSERT_TRUE(heart);
        const int32_t down = c.Top - circle.Box.Top;
        EXPECT_EQ(heart->Box, Moved(circle.Box, down));
        EXPECT_EQ(heart->Origin, (Point{circle.Origin.X, circle.Origin.Y + down}));
        const int area = circle.Box.Width() * circle.Box.Height();
        EXPECT_EQ(PixelsInHeart(g.HeartPoints, circle.Box), c.AtTheTop) << "of " << area;
        // No row between holds the whole box; where it has gone, all of it is inside.
        for (int32_t above = 0; above < down; ++above) {
            EXPECT_LT(PixelsInHeart(g.HeartPoints, Moved(circle.Box, above)), area)
                << "the box fits " << above << " rows down already";
        }
        if (down > 0) {
            EXPECT_EQ(PixelsInHeart(g.HeartPoints, heart->Box), area);
        } else {
            for (int32_t top = circle.Box.Top; top + circle.Box.Height() <= c.Cy; ++top) {
                EXPECT_LT(PixelsInHeart(g.HeartPoints, Moved(circle.Box, top - circle.Box.Top)),
                          area)
                    << "the box fits at row " << top;
            }
        }
    }
}

// A hand-edited size gives a label at a defined place, never a search without end.
TEST(Geometry, HeartLabelOfWildSizesStaysDefined) {
    for (const int32_t size : {0, -31, 10, 32767}) {
        SCOPED_TRACE(size);
        const LoupeGeometry g = ComputeGeometry({0, 0}, size, size, 1.0f);
        const auto heart = LabelBoxFor(2, g);
        ASSERT_TRUE(heart);
        EXPECT_GE(heart->Box.Top, 5);
        EXPECT_LE(heart->Box.Bottom, std::max(size, 19));
    }
}

// The row test takes a few points of each row instead of every pixel; it must agree with the
// region pixel by pixel, for both outlines, on every row and for spans that start and end on
// and beside the edges.
TEST(Geometry, RowInsideOutlineAgreesWithTheRegionPixelByPixel) {
    const int32_t sizes[][2] = {{50, 50}, {53, 50}, {200, 200}, {201, 200}, {333, 177}, {77, 413}};
    for (const auto& size : sizes) {
        const LoupeGeometry g = ComputeGeometry({0, 0}, size[0], size[1], 2.0f);
        for (const HeartOutline* outline : {&g.HeartPoints, &g.HeartFramePoints}) {
            for (int32_t y = -1; y <= size[1] + 1; ++y) {
                // Where the row is inside, the runs of inside pixels along it.
                std::vector<bool> in;
                for (int32_t x = -2; x <= size[0] + 2; ++x) {
                    in.push_back(InHeartRegion(*outline, x, y));
                }
                for (int32_t left = -2; left <= size[0] + 2; left += 3) {
                    for (int32_t right = left; right <= size[0] + 3; right += 2) {
                        const bool all =
                            std::all_of(in.begin() + (left + 2), in.begin() + (right + 2),
                                        [](bool b) { return b; });
                        ASSERT_EQ(RowInsideOutline(*outline, y, left, right), all)
                            << size[0] << " x " << size[1] << ", row " << y << ", " << left
                            << " to " << right;
                    }
                }
            }
        }
    }
}

// The centre is the point the loupe was placed at, and goes where the loupe goes, keeping its
// place in it (an arrow's step sets it itself).
TEST(Geometry, TheCentreMovesWithTheLoupe) {
    struct Case {
        const char* Name;
        Point Cursor;
        int32_t Cx, Cy;
        Point Corner;      // moved to
        Point CentreAfter; // where the centre is then
    };
    const Case cases[] = {
        {"defaults", {500, 400}, 200, 200, {416, 300}, {516, 400}},
        {"odd sizes", {500, 400}, 201, 99, {0, 0}, {101, 50}},
        {"onto a monitor left of the main one", {10, 10}, 200, 200, {-1000, -50}, {-900, 50}},
        {"odd sizes at negative places", {-10, -10}, 201, 201, {-10, -10}, {90, 90}},
    };
    for (const Case& c : cases) {
        LoupeGeometry g = ComputeGeometry(c.Cursor, c.Cx, c.Cy, 2.0f);
        EXPECT_EQ(g.Centre, c.Cursor) << c.Name;
        const LoupeGeometry before = g;
        MoveLoupeTo(g, c.Corner);
        EXPECT_EQ((Point{g.LoupeLeft, g.LoupeTop}), c.Corner) << c.Name;
        EXPECT_EQ(g.Centre, c.CentreAfter) << c.Name;
        EXPECT_EQ(g.SourceRect, before.SourceRect) << c.Name;
    }
    // A wild size puts the corner far away: the centre saturates instead of overflowing.
    LoupeGeometry wild = ComputeGeometry({0, 0}, 32767, 32767, 1.0f);
    MoveLoupeTo(wild, {2147483647, 2147483647});
    EXPECT_EQ(wild.Centre, (Point{2147483647, 2147483647}));
}

// An arrow's step goes from the point the loupe stands on: for an odd size the corner plus
// half the size lies a pixel up and left of it.
TEST(Geometry, AnArrowStepMovesTheCentreAndTheCornerAlike) {
    struct Case {
        const char* Name;
        Point Cursor;
        int32_t Cx, Cy;
        Point Step;
    };
    const Case cases[] = {
        {"even size, right", {500, 400}, 200, 200, {1, 0}},
        {"odd size, right", {400, 300}, 201, 201, {1, 0}},
        {"odd size, left", {400, 300}, 201, 201, {-1, 0}},
        {"odd width, even height, down", {400, 300}, 201, 200, {0, 1}},
        {"even width, odd height, up by ten", {400, 300}, 200, 99, {0, -10}},
        {"odd size at negative x, right", {-301, 200}, 201, 201, {1, 0}},
        {"odd size at negative x, left by ten", {-300, -51}, 201, 51, {-10, 0}},
        {"even size at negative x, left", {-300, 200}, 200, 200, {-1, 0}},
    };
    for (const Case& c : cases) {
        LoupeGeometry g = ComputeGeometry(c.Cursor, c.Cx, c.Cy, 2.0f);
        const LoupeGeometry before = g;
        const Point to{c.Cursor.X + c.Step.X, c.Cursor.Y + c.Step.Y};
        MoveCentreTo(g, to);
        EXPECT_EQ(g.Centre, to) << c.Name;
        EXPECT_EQ((Point{g.LoupeLeft, g.LoupeTop}),
                  (Point{before.LoupeLeft + c.Step.X, before.LoupeTop + c.Step.Y}))
            << c.Name;
        EXPECT_EQ(g.SourceRect, before.SourceRect) << c.Name;
    }
}
