/*
 * Chooses up to three distinct points for the probe pixel, derives its colour from a paint count,
 * and turns the result of a copy into the next step. The three functions keep no state: the caller
 * holds the count and the clocks and passes them in.
 */
#include "loupe/capture_probe.h"

#include <algorithm>

namespace {

bool Inside(const Rect& r, Point p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

Point CentreOf(const Rect& r) {
    return {Saturate((int64_t{r.Left} + r.Right) / 2), Saturate((int64_t{r.Top} + r.Bottom) / 2)};
}

} // namespace

ProbeSpots ProbeSpotsFor(const Rect& shown, const Rect& copied, Point copiedCentre) {
    ProbeSpots spots;
    // std::clamp below needs its lower bound no greater than its upper, which an empty window
    // would break.
    if (shown.Width() <= 0 || shown.Height() <= 0) {
        return spots;
    }
    // The window's point nearest to the copy's centre: where two rectangles meet, it lies in
    // both.
    const Point nearest{std::clamp(copiedCentre.X, shown.Left, shown.Right - 1),
                        std::clamp(copiedCentre.Y, shown.Top, shown.Bottom - 1)};
    const Point candidates[] = {copiedCentre, CentreOf(shown), nearest};
    // Points inside the copied area fill the list first, then the rest, each pass in candidate
    // order; the search drops coinciding points.
    for (const bool inCopy : {true, false}) {
        for (const Point p : candidates) {
            const auto begin = spots.Points.begin();
            const auto end = begin + spots.Count;
            if (Inside(shown, p) && Inside(copied, p) == inCopy &&
                std::find(begin, end, p) == end) {
                spots.Points[static_cast<size_t>(spots.Count++)] = p;
            }
        }
    }
    return spots;
}

uint32_t ProbeColour(uint32_t paint) {
    // A bijective mix of the count (the finaliser of MurmurHash3), cut to 24 bits.
    uint32_t h = paint;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h & 0xFFFFFFu;
}

CaptureStep StepAfterCopy(bool holdsProbe, uint64_t inTry, uint64_t tryMs, uint64_t sinceHide) {
    if (!holdsProbe) {
        return CaptureStep::Show;
    }
    // Tested before the time left in this try: at 1000 ms from the hide, even a fresh try ends in
    // PaintAfresh.
    if (sinceHide >= ProbeGiveUpMs) {
        return CaptureStep::PaintAfresh;
    }
    return inTry < tryMs ? CaptureStep::CopyAgain : CaptureStep::StayHidden;
}
