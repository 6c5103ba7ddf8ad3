// Where the loupe stands and how its window is painted: it hides for a moment to copy the
// screen beneath it, shows again where it is to stand, and draws the plain or the enlarged
// view from that copy. Holds the screen's device contexts and the canvas the views are
// composed on.
#pragma once

#include "desktop/composition.h"
#include "desktop/monitor_scale.h"
#include "framework/handles.h"
#include "loupe/colour_readout.h"
#include "loupe/geometry.h"
#include "loupe/live_view.h"
#include "loupe/measure.h"
#include "text/measure_line.h"
#include "pixels/smoothing.h"
#include "settings/settings.h"
#include "window/live_feed.h"
#include "window/loupe_canvas.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

// Hidden, one pixel in size at (1, 1) and no longer topmost.
void Park(HWND window);

// Gives window the loupe's shape: the rectangle, circle or heart of loupeForm.
void ShapeWindow(HWND window, const LoupeGeometry& g, int32_t loupeForm);

class LoupeSurface {
public:
    LoupeSurface() = default;
    ~LoupeSurface();
    LoupeSurface(const LoupeSurface&) = delete;
    LoupeSurface& operator=(const LoupeSurface&) = delete;

    const LoupeGeometry& Geometry() const { return Where; }
    // The zoom of the view that shows: the one it was shown with, or a later zoom by the wheel
    // or the keys.
    float Zoom() const { return ZoomNow; }

    // The screen's own colour at the loupe's centre, as the last paint's capture holds it:
    // never smoothed, inverted or marked. Nothing when that capture could not be taken.
    std::optional<Colour> CentreColour() const { return CentreColourNow; }

    // The screen pixel the loupe's centre stands on: the one whose colour CentreColour is.
    Point CentrePixel() const { return Where.Centre; }
    // Ctrl + M: the measuring mark set on the centre pixel, moved there, or cleared when it
    // is there already. It stays on its screen pixel while the loupe moves, for the run.
    void ToggleMark() { Mark = MarkAfterPress(Mark, CentrePixel()); }
    // The size of the box from the mark to the centre pixel, both included; nothing without
    // a mark.
    std::optional<MeasuredSize> Measured() const;

    // Made once, when the window starts: the loupe at cursor, parked until its first paint.
    void Create(HWND window, Point cursor, const SettingsRecord& settings);
    // At each show: the loupe at cursor, with everything sized or chosen by the settings now
    // in force; the window shows and is painted. Until the next show, the loupe keeps the
    // size, shape, opacity and smoothing of these settings, whatever the options dialog
    // stores meanwhile: its surfaces are made for them.
    void ShowAt(HWND window, Point cursor, const SettingsRecord& settings);
    // A new zoom while the view shows: the loupe stays where it stands; only the source area,
    // its marks and the label follow.
    void Rezoom(float zoom);
    // The loupe hidden: a copy still waiting for the hide is dropped.
    void Parked() { Pending.reset(); }

    // The live view (loupe/live_view.h): the window system may leave the loupe out of its
    // captures, which the captures themselves prove.
    enum class CaptureKind {
        Hidden, // the loupe hides for the capture, as it always did
        Proof,  // hidden, kept for the proof that FinishProof ends once the view is drawn
        Live,   // shown, without a hide; one that holds the loupe is never shown (ProbeCaught)
    };
    // After a Proof capture and the view drawn from it: what a capture taken shown makes of
    // the proof.
    ShowCaptures FinishProof(HWND window);
    // Whether a live capture held the probe since this was last asked: the view was then
    // drawn from a capture taken hidden.
    bool TakeProbeCaught() { return std::exchange(ProbeCaught, false); }
    enum class TickResult { Unchanged, Changed, ProbeCaught };
    // The live loop's capture of the screen beneath, compared with the one the picture was
    // drawn from: changed, the capture surface holds it to draw from.
    TickResult Tick(HWND window);
    // How long the last tick waited for the compositor's frame, in performance-counter
    // counts: time the processor is free.
    LONGLONG LastTickWait() const { return FrameWait; }
    void MoveTo(Point corner);
    // An arrow's step of the loupe's centre within the monitors: the new centre, or nothing
    // when the loupe cannot go that way.
    std::optional<Point> MoveCentreBy(Point step);

    // Waits until the screen shows what the window has drawn, so that a copy of the screen
    // taken next holds the window as it now stands.
    void WaitUntilShown() const;

    // Hides window, copies the screen beneath the loupe into the canvas and shows window
    // again at the loupe's place, on top, and records the colour at the centre. A copy that
    // still holds the window is taken again; if it still does after ProbeWaitMs, the window
    // stays hidden and the copy waits (CopyPending). Returns whether the window shows again
    // over a copy to draw from.
    bool CaptureBeneath(HWND window, CaptureKind kind = CaptureKind::Hidden);
    // A copy still waits for the window system's hide.
    bool CopyPending() const { return Pending.has_value(); }
    // Copies again, for up to waitMs; as CaptureBeneath, whether the window now shows over a
    // copy to draw from. A copy that has waited too long is dropped, and the window shows and
    // is painted afresh.
    bool CopyAgain(HWND window, uint32_t waitMs);
    // Draws the view from the capture. paintDc is clipped to the window as it stood when the
    // paint began (before): a window that has moved since is drawn through a DC of its own.
    // Inverted colours and pixel mode are the keys' and apply at once.
    void Draw(HWND window, HDC paintDc, const RECT& before, bool enlarging, bool inverted,
              bool pixelMode);

private:
    // A pixel painted into the window just before it hides (see loupe/capture_probe.h).
    struct Probe {
        Point At; // on the screen, where the window stood
        COLORREF Colour;
        ULONGLONG HiddenAt = 0;       // when the window hid for the copy
        Point InWindow;               // where it was painted in the window
        COLORREF Under = CLR_INVALID; // what the window showed there before
    };

    void Prepare(const SettingsRecord& settings);
    // Paints the probe on the window; nothing when the window is hidden.
    std::optional<Probe> PaintProbe(HWND window);
    bool CaptureHolds(const Probe& probe) const;
    bool CaptureHolds(const Probe& probe, HDC capture) const;
    // What the window showed under the probe, back: a live view shows without a paint.
    void RemoveProbe(HWND window, const Probe& probe) const;
    // Copies the screen beneath until the copy holds no probe, for up to waitMs.
    bool CopyUntilClean(HWND window, uint32_t waitMs);
    void RecordCentreColour();
    // The captures of a paint: hidden, as always; shown, where the window system leaves the
    // loupe out; the proof of that at a show.
    bool CaptureHidden(HWND window);
    bool CaptureLive(HWND window);
    bool CaptureForProof(HWND window);
    bool CopyShown(HWND window, HDC target);
    // What the enlarged view marks at this paint: pixel mode's marks, whose centre pixel may
    // have moved within the loupe, and the measuring mark's frame; null for neither.
    const PixelMarks* MarksNow(bool pixelMode);

    LoupeGeometry Where;
    int32_t Form = 0; // the shape of the window
    float ZoomNow = 0;
    std::optional<Probe> Pending; // the probe of a copy that waits for the hide
    bool ProbeCaught = false;
    LONGLONG FrameWait = 0; // the last shown copy's wait for the compositor
    LiveFeed Feed;
    int SmoothRadius = 0; // the box filter's, none at 0
    std::u16string ZoomLabelText;
    BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, 0};
    std::optional<Colour> CentreColourNow;
    ReadoutWidths ReadoutSize; // measured once, in the font the readout is drawn in
    ReadoutPlacer Placer;
    PixelMarks Marks;    // the grid made at each show and zoom, the rest at each paint
    PixelMarks MarkOnly; // the measuring mark's frame outside pixel mode
    std::optional<Point> Mark;
    int32_t Language = 0; // of the readout's words
    MonitorScale Scale;
    uint32_t ProbesPainted = 0;

    DesktopComposition Composition;
    fw::WindowDc ReferenceDC; // the model for the capture surface
    fw::WindowDc ScreenDC;    // the source of the capture
    LoupeCanvas Canvas;       // the drawing objects and the composition of both views
};
