#include "window/loupe_surface.h"

#include "desktop/monitors.h"
#include "desktop/screen_copy.h"
#include "loupe/behaviour.h"
#include "loupe/capture_probe.h"
#include "loupe/pixel_grid.h"

void Park(HWND window) {
    ::SetWindowPos(window, HWND_NOTOPMOST, 1, 1, 1, 1, SWP_HIDEWINDOW);
}

void ShapeWindow(HWND window, const LoupeGeometry& g, int32_t loupeForm) {
    fw::Region shape;
    // A loupe too large for its pixel surfaces keeps the plain rectangle: an ellipse of
    // 32767 x 32767 pixels is more than some systems can shape a window with.
    const WindowShape form =
        SurfacesFit(g.LoupeCx, g.LoupeCy) ? WindowShapeFor(loupeForm) : WindowShape::Rectangle;
    switch (form) {
    case WindowShape::Ellipse:
        shape.Reset(::CreateEllipticRgn(0, 0, g.LoupeCx, g.LoupeCy));
        break;
    case WindowShape::Heart:
        shape = HeartRegion(g.HeartPoints);
        break;
    case WindowShape::Rectangle:
        shape.Reset(::CreateRectRgn(0, 0, g.LoupeCx, g.LoupeCy));
        break;
    }
    // The old shape goes first: where the window system cannot take the new region (Wine 8
    // with the heart) it would otherwise keep the old one, and a circle grown into a larger
    // heart would show through the old circle only.
    ::SetWindowRgn(window, nullptr, FALSE);
    if (shape && ::SetWindowRgn(window, shape.Get(), TRUE)) {
        shape.Release(); // the window owns its region from now on
    }
}

LoupeSurface::~LoupeSurface() {
    // The surfaces go back out of their contexts before the screen's DCs are released.
    Canvas.ReleaseSurfaces();
    ScreenDC.Reset();
}

void LoupeSurface::Create(HWND window, Point cursor, const SettingsRecord& settings) {
    HWND desktop = ::GetDesktopWindow();
    ScreenDC = fw::WindowDc(desktop, ::GetWindowDC(desktop));
    ReferenceDC = fw::WindowDc(desktop, ::GetDC(desktop));
    Canvas.CreatePixelSurfaces();
    Canvas.CreateCaptureSurface(ReferenceDC.Get());
    Canvas.CreateBrushes();
    ReadoutSize = Canvas.MeasureReadout();
    Where = ComputeGeometry(cursor, settings.Length, settings.Width, settings.Loupe_Zoom);
    Prepare(settings);
    Park(window);
    ShapeWindow(window, Where, Form);
    // A hide that faded out over several frames would be in the captures.
    Composition.TurnOffTransitions(window);
}

void LoupeSurface::ShowAt(HWND window, Point cursor, const SettingsRecord& settings) {
    Where = ComputeGeometry(cursor, settings.Length, settings.Width, settings.Loupe_Zoom);
    Prepare(settings);
    ShapeWindow(window, Where, Form);
    Pending.reset(); // a new paint comes, with a probe of its own
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::InvalidateRect(window, nullptr, TRUE);
}

void LoupeSurface::Prepare(const SettingsRecord& settings) {
    Form = settings.Loupe_Form;
    Language = settings.Language_id;
    ZoomNow = settings.Loupe_Zoom;
    ZoomLabelText = ZoomLabel(settings.Loupe_Zoom);
    Blend.SourceConstantAlpha = static_cast<BYTE>(settings.Opacity);
    SmoothRadius = smoothing::BoxRadius(settings.AntiAlias);
    Marks.Grid = GridFor(Where, settings.Loupe_Zoom);
    Canvas.MakeFrameRegions(Where);
    Canvas.MakePixelBuffers(Where);
    Canvas.MakeCaptureBitmap(Where);
    Feed.Make(Where);
}

void LoupeSurface::Rezoom(float zoom) {
    const LoupeGeometry before = Where;
    // The size the surfaces were made for, not the one the settings may hold by now.
    Where = ComputeGeometry(before.Centre, before.LoupeCx, before.LoupeCy, zoom);
    // Exactly where it stood: after an arrow key an odd size's centre lies a pixel off the
    // place the geometry would give it.
    Where.LoupeLeft = before.LoupeLeft;
    Where.LoupeTop = before.LoupeTop;
    ZoomNow = zoom;
    ZoomLabelText = ZoomLabel(zoom);
    Marks.Grid = GridFor(Where, zoom);
    Canvas.MakeFrameRegions(Where);
}

void LoupeSurface::MoveTo(Point corner) {
    MoveLoupeTo(Where, corner);
}

std::optional<Point> LoupeSurface::MoveCentreBy(Point step) {
    const Point to = ArrowTarget(Where.Centre, step);
    if (to == Where.Centre) {
        return std::nullopt;
    }
    MoveCentreTo(Where, to);
    return to;
}

namespace {

// Hands what this thread has drawn and asked of its windows to the window system: Wine puts
// a window's pixels on the screen, and sends its requests on, when the thread next waits.
// Returns at once and dispatches nothing.
void HandOver() {
    ::GdiFlush();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
}

} // namespace

void LoupeSurface::WaitUntilShown() const {
    HandOver();
    Composition.WaitForNextFrame(); // a composed desktop shows it from its next frame
}

bool LoupeSurface::CaptureBeneath(HWND window, CaptureKind kind) {
    switch (kind) {
    case CaptureKind::Live:
        return CaptureLive(window);
    case CaptureKind::Proof:
        return CaptureForProof(window);
    case CaptureKind::Hidden:
        break;
    }
    return CaptureHidden(window);
}

bool LoupeSurface::CaptureHidden(HWND window) {
    const LoupeGeometry& g = Where;
    // A copy that still waits for an earlier hide keeps its probe, and the time of that
    // hide: the window system may still show the window, probe and all.
    const bool waiting = Pending.has_value();
    if (!waiting) {
        Pending = PaintProbe(window);
    }
    ::SetWindowPos(window, HWND_BOTTOM, g.LoupeLeft, g.LoupeTop, g.LoupeCx, g.LoupeCy,
                   SWP_HIDEWINDOW);
    if (Pending && !waiting) {
        Pending->HiddenAt = ::GetTickCount64();
    }
    HandOver();
    Composition.WaitForNextFrame();
    ::SetFocus(window);
    // Nothing is read from a copy that may hold the loupe.
    CentreColourNow.reset();
    return CopyUntilClean(window, ProbeWaitMs);
}

bool LoupeSurface::CopyAgain(HWND window, uint32_t waitMs) {
    return Pending && CopyUntilClean(window, waitMs);
}

bool LoupeSurface::CopyUntilClean(HWND window, uint32_t waitMs) {
    const LoupeGeometry& g = Where;
    // Hidden at this moment, so the loupe never captures itself; unless the window system
    // has not carried the hide out yet, which the probe shows.
    CopyScreenArea(Canvas.Capture(), ScreenDC.Get(), ScreenRect(g));
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const bool holds = Pending && CaptureHolds(*Pending);
        const CaptureStep step =
            StepAfterCopy(holds, now - start, waitMs, Pending ? now - Pending->HiddenAt : 0);
        if (step == CaptureStep::Show) {
            break;
        }
        if (step == CaptureStep::StayHidden) {
            return false;
        }
        if (step == CaptureStep::PaintAfresh) {
            Pending.reset();
            ::ShowWindow(window, SW_SHOWNA);
            ::InvalidateRect(window, nullptr, FALSE);
            return false;
        }
        HandOver();
        Composition.WaitForNextFrame();
        ::Sleep(1);
        CopyScreenArea(Canvas.Capture(), ScreenDC.Get(), ScreenRect(g));
    }
    Pending.reset();
    ::SetWindowPos(window, HWND_TOPMOST, g.LoupeLeft, g.LoupeTop, g.LoupeCx, g.LoupeCy,
                   SWP_SHOWWINDOW);
    // Read from the capture once the window shows again, so the hide lasts no longer.
    RecordCentreColour();
    return true;
}

void LoupeSurface::RecordCentreColour() {
    const Point centre = CentreInCapture(Where);
    const COLORREF colour = ::GetPixel(Canvas.Capture(), centre.X, centre.Y);
    CentreColourNow.reset();
    if (colour != CLR_INVALID) {
        CentreColourNow = Colour{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    }
}

// A copy of the area beneath into target while the window shows, with the probe painted and
// removed again: whether it holds none of the loupe. Without a probe nothing is proven.
bool LoupeSurface::CopyShown(HWND window, HDC target) {
    const std::optional<Probe> probe = PaintProbe(window);
    HandOver();
    // The probe on the screen before the capture, or a capture that holds the loupe could
    // pass for one that does not. The wait costs the processor nothing.
    LARGE_INTEGER before{}, after{};
    ::QueryPerformanceCounter(&before);
    Composition.WaitForNextFrame();
    ::QueryPerformanceCounter(&after);
    FrameWait = after.QuadPart - before.QuadPart;
    CopyScreenArea(target, ScreenDC.Get(), ScreenRect(Where));
    if (!probe) {
        return false;
    }
    RemoveProbe(window, *probe);
    return !CaptureHolds(*probe, target);
}

// A proof's first capture, taken hidden as always: the view is drawn from it.
bool LoupeSurface::CaptureForProof(HWND window) {
    if (!CaptureHidden(window)) {
        return false;
    }
    Feed.KeepAsLast(Canvas.Capture(), Where);
    return true;
}

// Its second, once the view is drawn: taken shown, with the probe painted. The same pixels as
// the one taken hidden only where the window system leaves the loupe out; a picture that moved
// between them (a video) differs too, and leaves this show a snapshot.
ShowCaptures LoupeSurface::FinishProof(HWND window) {
    ShowCaptures seen;
    seen.ProbeSeen = !Feed.Ready() || !CopyShown(window, Feed.Fresh());
    seen.Identical = !seen.ProbeSeen && !Feed.FreshDiffers();
    return seen;
}

bool LoupeSurface::CaptureLive(HWND window) {
    const LoupeGeometry& g = Where;
    // Moved without a hide (a drag), and shown where it was hidden; not activated, which a
    // show of the window that has the keyboard needs not be.
    ::SetWindowPos(window, HWND_TOPMOST, g.LoupeLeft, g.LoupeTop, g.LoupeCx, g.LoupeCy,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (!CopyShown(window, Canvas.Capture())) {
        // Never shown: the view is drawn from a capture taken hidden, of the screen now.
        ProbeCaught = true;
        return CaptureHidden(window);
    }
    Feed.KeepAsLast(Canvas.Capture(), Where);
    RecordCentreColour();
    return true;
}

LoupeSurface::TickResult LoupeSurface::Tick(HWND window) {
    if (!Feed.Ready() || !::IsWindowVisible(window)) {
        return TickResult::Unchanged;
    }
    if (!CopyShown(window, Feed.Fresh())) {
        return TickResult::ProbeCaught;
    }
    if (!Feed.FreshDiffers()) {
        return TickResult::Unchanged;
    }
    Feed.TakeFresh();
    ::BitBlt(Canvas.Capture(), 0, 0, Where.LoupeCx, Where.LoupeCy, Feed.Last(), 0, 0, SRCCOPY);
    RecordCentreColour();
    return TickResult::Changed;
}

std::optional<LoupeSurface::Probe> LoupeSurface::PaintProbe(HWND window) {
    RECT shown{};
    if (!::IsWindowVisible(window) || !::GetWindowRect(window, &shown)) {
        return std::nullopt;
    }
    const ProbeSpots spots = ProbeSpotsFor({shown.left, shown.top, shown.right, shown.bottom},
                                           ScreenRect(Where), Where.Centre);
    if (spots.Count == 0) {
        return std::nullopt;
    }
    const uint32_t rgb = ProbeColour(++ProbesPainted);
    const COLORREF wanted = RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    const fw::WindowDc dc(window, ::GetWindowDC(window));
    for (int i = 0; i < spots.Count; ++i) {
        const Point at = spots.Points[static_cast<size_t>(i)];
        const Point inWindow{at.X - shown.left, at.Y - shown.top};
        const COLORREF under = ::GetPixel(dc.Get(), inWindow.X, inWindow.Y);
        // The colour the window holds now, the nearest to the one asked for; none off the
        // window's shape.
        const COLORREF painted = ::SetPixel(dc.Get(), inWindow.X, inWindow.Y, wanted);
        if (painted != CLR_INVALID) {
            HandOver(); // on its way to the screen before the hide is
            return Probe{at, painted, 0, inWindow, under};
        }
    }
    return std::nullopt;
}

void LoupeSurface::RemoveProbe(HWND window, const Probe& probe) const {
    if (probe.Under != CLR_INVALID) {
        const fw::WindowDc dc(window, ::GetWindowDC(window));
        ::SetPixel(dc.Get(), probe.InWindow.X, probe.InWindow.Y, probe.Under);
    }
}

bool LoupeSurface::CaptureHolds(const Probe& probe) const {
    return CaptureHolds(probe, Canvas.Capture());
}

bool LoupeSurface::CaptureHolds(const Probe& probe, HDC capture) const {
    // Off the capture GetPixel gives CLR_INVALID, which no probe colour is.
    const auto holds = [&](Point on) {
        return ::GetPixel(capture, on.X - Where.LoupeLeft, on.Y - Where.LoupeTop) == probe.Colour;
    };
    // Where it stood, or moved with the window to where the loupe is to stand now, but not
    // hidden yet.
    const Point movedTo{Where.LoupeLeft + probe.InWindow.X, Where.LoupeTop + probe.InWindow.Y};
    return holds(probe.At) || holds(movedTo);
}

void LoupeSurface::Draw(HWND window, HDC paintDc, const RECT& before, bool enlarging, bool inverted,
                        bool pixelMode) {
    const LoupeGeometry& g = Where;
    // The paint DC is clipped to the window as it stood when the paint began: one pixel
    // while hidden, the old place before a drag. A window that moved or changed its size is
    // drawn through a DC of its own, so that one paint draws all of it.
    RECT after{};
    ::GetWindowRect(window, &after);
    fw::WindowDc movedDc;
    if (!::EqualRect(&before, &after)) {
        movedDc = fw::WindowDc(window, ::GetDC(window));
        paintDc = movedDc.Get();
    }
    // Whatever the paint DC got before the window showed again may be gone (Wine clears a
    // window it hides and shows), so both views draw the whole window from here on.
    HDC capture = Canvas.Capture();
    if (!enlarging) {
        Canvas.DrawPlainMark(g, Form);
        ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, capture, 0, 0, SRCCOPY);
        return;
    }
    Canvas.PaintEnlarged(paintDc, g, Form, SmoothRadius, inverted, ZoomLabelText,
                         MarksNow(pixelMode), Blend);
}

std::optional<MeasuredSize> LoupeSurface::Measured() const {
    if (!Mark) {
        return std::nullopt;
    }
    return SizeBetween(*Mark, CentrePixel());
}

const PixelMarks* LoupeSurface::MarksNow(bool pixelMode) {
    const std::optional<Rect> markPixel =
        Mark ? ScreenPixelSpan(Where, *Mark) : std::optional<Rect>();
    if (!pixelMode) {
        MarkOnly.MarkPixel = markPixel;
        return markPixel ? &MarkOnly : nullptr;
    }
    Marks.CentrePixel = CentrePixelSpan(Where);
    Marks.MarkPixel = markPixel;
    ReadoutWidths widths = ReadoutSize;
    Marks.ReadoutSize.clear();
    if (const auto size = Measured()) {
        Marks.ReadoutSize = MeasureLineText(*size, Scale.DpiAt(CentrePixel()), Language);
        widths.Measure = Canvas.WidthLike(Marks.ReadoutSize);
    }
    Marks.Readout = Placer.For(Form, Where, widths);
    Marks.ReadoutText.clear();
    if (Marks.Readout && CentreColourNow) {
        Marks.ReadoutText = Marks.Readout->HexOnly ? HexColourText(*CentreColourNow)
                                                   : ReadoutText(*CentreColourNow);
    }
    return &Marks;
}
