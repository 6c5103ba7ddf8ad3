// The live view's side of the loupe window: the capture each paint takes, the proof of the
// exclusion it carries out at a show, and the timer that follows the screen beneath.
#include "window/dlg_loupe.h"

#include "desktop/capture_exclusion.h"

#include <utility>

// The capture a paint draws from: the one that proves the exclusion after a show, the live
// view's, or one taken hidden, as always. Whether the window shows over it.
bool DlgLoupe::CaptureForPaint() {
    using Kind = LoupeSurface::CaptureKind;
    const Kind kind = std::exchange(ProofDue, false) ? Kind::Proof
                      : LiveView.Live()              ? Kind::Live
                                                     : Kind::Hidden;
    const bool shown = Surface.CaptureBeneath(Hwnd(), kind);
    if (kind == Kind::Proof) {
        ProofToFinish = shown;
        if (!shown) {
            HandleLive(LiveEvent::ComparedAs({})); // no proof from a copy that waits
        }
    }
    if (Surface.TakeProbeCaught()) {
        // This paint draws from a capture taken hidden already.
        HandleLive(LiveEvent::Of(LiveEventKind::ProbeCaught));
    }
    return shown;
}

// The proof's second capture, taken with the view drawn, so that a show never shows the
// window's old picture.
void DlgLoupe::FinishProof() {
    if (std::exchange(ProofToFinish, false)) {
        HandleLive(LiveEvent::ComparedAs(Surface.FinishProof(Hwnd())));
    }
}

void DlgLoupe::HandleLive(const LiveEvent& event) {
    HWND window = Hwnd();
    for (const LiveActionKind action : LiveView.On(event)) {
        switch (action) {
        case LiveActionKind::AskExclusion:
            capture_exclusion::Ask(window);
            ProofDue = true; // the next paint, which a show or the key brings
            break;
        case LiveActionKind::DropExclusion:
            capture_exclusion::Drop(window);
            ProofDue = false;
            break;
        case LiveActionKind::RepaintHiddenNow:
            ::InvalidateRect(window, nullptr, FALSE);
            break;
        case LiveActionKind::StartTimer:
            KeepLiveTicks();
            break;
        case LiveActionKind::StopTimer:
            StopLiveTicks();
            break;
        }
    }
}

// The live view's captures run on a timer while the view is live and shown, at the rate the
// view and the measured cost of its ticks allow.
void DlgLoupe::KeepLiveTicks() {
    if (!LiveView.Live() || !Visible()) {
        StopLiveTicks();
        return;
    }
    const uint32_t interval = LiveIntervalMs(View.Enlarging(), LiveTickCostMs);
    if (interval != LiveInterval) {
        LiveInterval = interval;
        ::SetTimer(Hwnd(), LiveTimer, interval, nullptr);
    }
}

void DlgLoupe::StopLiveTicks() {
    if (LiveInterval != 0) {
        ::KillTimer(Hwnd(), LiveTimer);
        LiveInterval = 0;
    }
}

void DlgLoupe::OnLiveTick() {
    LARGE_INTEGER start{}, end{}, frequency{};
    ::QueryPerformanceCounter(&start);
    switch (Surface.Tick(Hwnd())) {
    case LoupeSurface::TickResult::Unchanged:
        break;
    case LoupeSurface::TickResult::Changed:
        DrawShown();
        break;
    case LoupeSurface::TickResult::ProbeCaught:
        HandleLive(LiveEvent::Of(LiveEventKind::ProbeCaught));
        return;
    }
    ::QueryPerformanceCounter(&end);
    ::QueryPerformanceFrequency(&frequency);
    // The capture, the comparison and the paint; not the wait for the compositor's frame.
    if (frequency.QuadPart > 0) {
        const LONGLONG busy = end.QuadPart - start.QuadPart - Surface.LastTickWait();
        LiveTickCostMs = static_cast<double>(busy > 0 ? busy : 0) * 1000.0 /
                         static_cast<double>(frequency.QuadPart);
    }
    KeepLiveTicks();
}
