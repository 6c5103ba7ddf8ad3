// A copy of the screen taken right after the loupe hides may still hold the loupe: the window
// system can carry the hide out after the copy. Wine sends the hide and the copy to the X
// server on two connections, which the server may serve in either order; a compositor may
// show the window for one more frame. So just before it hides, the loupe paints one pixel,
// the probe, in a colour of its own; a copy that holds the probe, at its place on the screen
// or at its place in a window already moved onto the copied area, is taken again.
#pragma once

#include "base/geometry_types.h"

#include <array>
#include <cstdint>

// Where to paint the probe: screen points of the window as it stands (shown), best first.
// Where the window system has moved the window to the area about to be copied but not yet
// hidden it, the copy holds the probe wherever it was painted; where it has done neither,
// only a probe inside that area shows, so points inside it come first: the copy's centre,
// which lies under the pointer, inside the window, while the loupe is dragged; the window's
// own centre; the window's point nearest to the copy's centre, which lies inside the area
// whenever the two meet. A point off the window's shape takes no paint, so the caller tries
// the next.
struct ProbeSpots {
    std::array<Point, 3> Points{};
    int Count = 0;
};
ProbeSpots ProbeSpotsFor(const Rect& shown, const Rect& copied, Point copiedCentre);

// The probe's colour at the nth paint, 0x00RRGGBB: another at each paint, so that no steady
// picture beneath the loupe keeps matching it.
uint32_t ProbeColour(uint32_t paint);

// How long the copy is taken again while it holds the probe, in milliseconds: the window
// system's hide comes within a frame.
constexpr uint32_t ProbeWaitMs = 50;
// A hide later than that: the loupe stays hidden and copies again every ProbeRetryMs, with the
// message loop running in between, until a copy holds no probe. A colour beneath that matches
// the probe by chance would keep it hidden, so after ProbeGiveUpMs from the hide it shows
// again and paints afresh, with a probe of another colour.
constexpr uint32_t ProbeRetryMs = 20;
constexpr uint32_t ProbeGiveUpMs = 1000;

// What becomes of a copy of the screen beneath the loupe.
enum class CaptureStep {
    Show,        // it holds no probe: the loupe shows again, drawn from it
    CopyAgain,   // it holds the probe, and this try may wait longer
    StayHidden,  // it holds the probe: never shown nor read; the loupe tries again later
    PaintAfresh, // it has held the probe too long: the loupe shows and paints again
};
// holdsProbe: the copy holds the probe; inTry: ms since this try began, which may last tryMs;
// sinceHide: ms since the loupe hid for it.
CaptureStep StepAfterCopy(bool holdsProbe, uint64_t inTry, uint64_t tryMs, uint64_t sinceHide);
