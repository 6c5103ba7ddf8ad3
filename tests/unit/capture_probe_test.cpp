/*
 * Checks three pure decisions behind the capture probe: where its spots go, which colour each
 * paint gives it, and what follows a copy that does or does not hold it. The spot and step tests
 * run tables of named rows through one call each, while the colour test walks consecutive paint
 * numbers. No state passes between the tests, so each can run alone.
 */
#include "loupe/capture_probe.h"
#include "unit/printers.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Cuts the result down to its first Count points, so that entries past Count never reach the
// comparison. Order is kept, and a Count of zero gives an empty vector.
std::vector<Point> Spots(const Rect& shown, const Rect& copied, Point centre) {
    const ProbeSpots spots = ProbeSpotsFor(shown, copied, centre);
    return {spots.Points.begin(), spots.Points.begin() + spots.Count};
}

} // namespace

// The probe goes on the window, first where the copy would show the window as it stands.
TEST(CaptureProbe, SpotsLieOnTheWindowThoseInTheCopyFirst) {
    struct Case {
        const char* Name;
        Rect Shown;
        Rect Copied;
        Point Centre;
        // Compared as a whole: both the order and the number of spots must match.
        std::vector<Point> Expected;
    };
    // A centre outside the shown window moves to its nearest pixel, and right and bottom edges are
    // exclusive: x 320 against a right edge of 300 gives 299. Where both spots fall on one pixel,
    // a single one is expected. With the copy apart from the window, the window's own centre
    // leads: (50, 50), then 550 brought in to 99.
    const Case cases[] = {
        {"a repaint in place: the centre once",
         {100, 100, 300, 300},
         {100, 100, 300, 300},
         {200, 200},
         {{200, 200}}},
        {"dragged 16 pixels: the new centre, under the pointer, then the old",
         {100, 100, 300, 300},
         {116, 100, 316, 300},
         {216, 200},
         {{216, 200}, {200, 200}}},
        {"carried more than half its size: the old window's edge nearest the new centre first",
         {100, 100, 300, 300},
         {220, 100, 420, 300},
         {320, 200},
         {{299, 200}, {200, 200}}},
        {"an odd size: the centres as the geometry places them",
         {0, 0, 51, 31},
         {-10, 0, 41, 31},
         {15, 15},
         {{15, 15}, {25, 15}}},
        {"the new centre within the old window, the old centre within the copy",
         {0, 0, 100, 100},
         {-40, -40, 60, 60},
         {10, 10},
         {{10, 10}, {50, 50}}},
        {"the new centre beyond the old window",
         {0, 0, 100, 100},
         {-90, 20, 10, 120},
         {-40, 70},
         {{0, 70}, {50, 50}}},
        {"a corner of the old window in the copy",
         {0, 0, 100, 100},
         {90, 90, 190, 190},
         {140, 140},
         {{99, 99}, {50, 50}}},
        {"apart: only a window moved already shows",
         {0, 0, 100, 100},
         {500, 0, 600, 100},
         {550, 50},
         {{50, 50}, {99, 50}}},
        {"the right and bottom edges are outside",
         {0, 0, 100, 100},
         {100, 0, 200, 100},
         {150, 50},
         {{50, 50}, {99, 50}}},
        {"the parked window, one pixel at (1, 1), inside the copy",
         {1, 1, 2, 2},
         {-50, -50, 150, 150},
         {50, 50},
         {{1, 1}}},
        {"at negative x, on a monitor left of the primary",
         {-300, 200, -100, 400},
         {-290, 200, -90, 400},
         {-190, 300},
         {{-190, 300}, {-200, 300}}},
        {"an empty window", {5, 5, 5, 5}, {0, 0, 10, 10}, {5, 5}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Spots(c.Shown, c.Copied, c.Centre), c.Expected) << c.Name;
    }
}

TEST(CaptureProbe, ColoursChangeAtEachPaintAndStayRgb) {
    std::set<uint32_t> seen;
    // Paint 0 serves only as the first neighbour to compare with; its colour is not counted in the
    // set.
    uint32_t previous = ProbeColour(0);
    for (uint32_t paint = 1; paint <= 100000; ++paint) {
        const uint32_t colour = ProbeColour(paint);
        EXPECT_LE(colour, 0xFFFFFFu);
        // Only neighbouring paints must differ; a colour may return later, within the limit set
        // below the loop.
        EXPECT_NE(colour, previous) << "paint " << paint;
        seen.insert(colour);
        previous = colour;
    }
    // Spread over the colours: a steady colour beneath meets the probe by chance only.
    EXPECT_GT(seen.size(), 99000u);
}

// A copy that holds the probe is never the picture: it is taken again within the try, then the
// loupe waits hidden, and a probe matched by a colour beneath for too long is painted afresh.
TEST(CaptureProbe, ACopyThatHoldsTheLoupeIsNeverShown) {
    using S = CaptureStep;
    struct Case {
        const char* Name;
        bool Holds;
        // The try is over once InTry equals TryMs, so a TryMs of 0 allows no second copy.
        uint64_t InTry, TryMs, SinceHide;
        CaptureStep Step;
    };
    // Giving up outranks copying again: 10 ms into a 2000 ms try, a held copy still leads to
    // PaintAfresh once SinceHide reaches ProbeGiveUpMs. The literal times tie the rows to the
    // constants: ProbeWaitMs must stay above 49 and ProbeGiveUpMs above 260.
    const Case cases[] = {
        {"clean at once", false, 0, ProbeWaitMs, 0, S::Show},
        {"clean at the end of the try", false, ProbeWaitMs, ProbeWaitMs, ProbeWaitMs, S::Show},
        {"clean on a later try", false, 0, 0, 900, S::Show},
        {"clean however late", false, 0, 0, 5000, S::Show},
        {"held early in the try", true, 0, ProbeWaitMs, 0, S::CopyAgain},
        {"held just before the try ends", true, 49, ProbeWaitMs, 49, S::CopyAgain},
        {"held when the try ends", true, ProbeWaitMs, ProbeWaitMs, ProbeWaitMs, S::StayHidden},
        {"held at a later try of one copy", true, 0, 0, 120, S::StayHidden},
        {"held in a longer try", true, 200, 1000, 260, S::CopyAgain},
        {"held just before giving up", true, 0, 0, ProbeGiveUpMs - 1, S::StayHidden},
        {"held too long", true, 0, 0, ProbeGiveUpMs, S::PaintAfresh},
        {"held too long within a try", true, 10, 2000, ProbeGiveUpMs + 10, S::PaintAfresh},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepAfterCopy(c.Holds, c.InTry, c.TryMs, c.SinceHide), c.Step) << c.Name;
    }
}
