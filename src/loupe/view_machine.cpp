#include "loupe/view_machine.h"

#include "loupe/behaviour.h"

#include <cassert>
#include <utility>

bool operator==(const ViewState& a, const ViewState& b) {
    return a.Enlarging == b.Enlarging && a.MouseHeld == b.MouseHeld &&
           a.KeyEnlarged == b.KeyEnlarged && a.Repainting == b.Repainting &&
           a.CaptureLostInRepaint == b.CaptureLostInRepaint &&
           a.WheelRemainder == b.WheelRemainder && a.ZoomChanged == b.ZoomChanged &&
           a.StartHidden == b.StartHidden && a.SessionEnded == b.SessionEnded &&
           a.Ending == b.Ending;
}

ViewEvent ViewEvent::Of(ViewEventKind kind) {
    ViewEvent e;
    e.Kind = kind;
    return e;
}

ViewEvent ViewEvent::Key(ViewEventKind kind, bool visible, bool enabled) {
    ViewEvent e;
    e.Kind = kind;
    e.Visible = visible;
    e.Enabled = enabled;
    return e;
}

ViewEvent ViewEvent::WheelTurned(int delta, float zoomNow) {
    ViewEvent e;
    e.Kind = ViewEventKind::Wheel;
    e.Delta = delta;
    e.ZoomNow = zoomNow;
    return e;
}

ViewEvent ViewEvent::ZoomKey(int notches, float zoomNow) {
    ViewEvent e;
    e.Kind = ViewEventKind::Zoom;
    e.Delta = notches;
    e.ZoomNow = zoomNow;
    return e;
}

ViewEvent ViewEvent::Arrow(Point step, bool visible) {
    ViewEvent e;
    e.Kind = ViewEventKind::Move;
    e.Step = step;
    e.Visible = visible;
    return e;
}

ViewEvent ViewEvent::Moved(Point mouse, Point place, Point size) {
    ViewEvent e;
    e.Kind = ViewEventKind::MouseMoved;
    e.Mouse = mouse;
    e.Place = place;
    e.Size = size;
    return e;
}

std::optional<ViewEvent> ViewEventForKey(const KeyDecision& key, bool visible, bool enabled,
                                         float zoomNow) {
    using K = ViewEventKind;
    switch (key.Action) {
    case KeyAction::None:
        return std::nullopt;
    case KeyAction::Show:
        return ViewEvent::Key(K::Show, visible, enabled);
    case KeyAction::Hide:
        return ViewEvent::Key(K::Hide, visible, enabled);
    case KeyAction::Copy:
        return ViewEvent::Key(K::Copy, visible, enabled);
    case KeyAction::CopyColour:
        return ViewEvent::Key(K::CopyColour, visible, enabled);
    case KeyAction::Save:
        return ViewEvent::Key(K::Save, visible, enabled);
    case KeyAction::ToggleInvert:
        return ViewEvent::Key(K::ToggleInvert, visible, enabled);
    case KeyAction::TogglePixelMode:
        return ViewEvent::Key(K::TogglePixelMode, visible, enabled);
    case KeyAction::ToggleLive:
        return ViewEvent::Key(K::ToggleLive, visible, enabled);
    case KeyAction::Mark:
        return ViewEvent::Key(K::Mark, visible, enabled);
    case KeyAction::CopySize:
        return ViewEvent::Key(K::CopySize, visible, enabled);
    case KeyAction::ToggleEnlarged:
        return ViewEvent::Key(K::ToggleEnlarged, visible, enabled);
    case KeyAction::Move:
        return ViewEvent::Arrow(key.Step, visible);
    case KeyAction::ZoomIn:
        return ViewEvent::ZoomKey(1, zoomNow);
    case KeyAction::ZoomOut:
        return ViewEvent::ZoomKey(-1, zoomNow);
    }
    return std::nullopt;
}

void ViewActions::Add(ViewActionKind kind, Point at, float zoom) {
    assert(Count < Capacity);
    if (Count < Capacity) {
        Items[Count++] = ViewAction{kind, at, zoom};
    }
}

ViewActions ViewMachine::On(const ViewEvent& event) {
    using K = ViewEventKind;
    using A = ViewActionKind;
    ViewActions out;
    switch (event.Kind) {
    case K::Press:
        // The press holds the mouse until its release, so a release that ends beyond the
        // loupe, or while the paint has the window hidden, still reaches it.
        Now.Enlarging = true;
        Now.MouseHeld = true;
        out.Add(A::TakeMouse);
        out.Add(A::UpdateCursor);
        out.Add(A::Repaint);
        break;
    case K::Release:
        LetGoOfMouse(out);
        EndView(out);
        break;
    case K::CaptureLost:
        OnCaptureLost(out);
        break;
    case K::MouseMoved:
        if (const auto to =
                DragTo(event.Place, event.Mouse, event.Size.X, event.Size.Y, Now.MouseHeld)) {
            out.Add(A::MoveTo, *to);
            out.Add(A::Repaint);
        }
        break;
    case K::PaintBegin:
        Now.Repainting = true;
        Now.CaptureLostInRepaint = false;
        break;
    case K::PaintEnd:
        Now.Repainting = false;
        if (std::exchange(Now.CaptureLostInRepaint, false) && Now.MouseHeld) {
            // Wine keeps a hidden window's capture; a system that lets go of it gets it back.
            out.Add(A::TakeMouse);
        }
        break;
    case K::Painted:
        if (Now.StartHidden) {
            Now.StartHidden = false;
            out.Add(A::Park);
        }
        break;
    case K::Wheel:
        OnWheel(event, out);
        break;
    case K::Zoom:
        if (Now.Enlarging) {
            ZoomBy(event.Delta, event.ZoomNow, out);
        }
        break;
    case K::ToggleEnlarged:
        OnToggleEnlarged(event, out);
        break;
    case K::Move:
        if (event.Visible) {
            out.Add(A::MoveBy, event.Step);
        }
        break;
    case K::Copy:
        // A paint still due first: after a move the window may still stand at its old place,
        // and the copy would hold part of it.
        if (event.Visible) {
            out.Add(A::PaintDue);
            out.Add(A::Copy);
        }
        break;
    case K::CopyColour:
        // The colour is the one the paint records from its capture: a paint now, so that it
        // is the screen's colour at this moment, where the loupe stands now.
        if (event.Visible) {
            out.Add(A::Repaint);
            out.Add(A::PaintDue);
            out.Add(A::CopyColour);
        }
        break;
    case K::Save:
        // A disabled loupe owns a modal window already, perhaps this very dialog, and a hot
        // key's posted key-down may still reach it.
        if (event.Visible && event.Enabled) {
            out.Add(A::PaintDue);
            out.Add(A::TakePicture);
        }
        break;
    case K::PictureTaken:
        OnPictureTaken(out);
        break;
    case K::ToggleInvert:
        // Saved at once: the key has no dialog to confirm it, and nothing is saved at the end.
        if (event.Visible) {
            out.Add(A::ToggleInvert);
            out.Add(A::Repaint);
            out.Add(A::SaveSettings);
        }
        break;
    case K::TogglePixelMode:
        // Saved at once, as the inversion is.
        if (event.Visible) {
            out.Add(A::TogglePixelMode);
            out.Add(A::Repaint);
            out.Add(A::SaveSettings);
        }
        break;
    case K::ToggleLive:
        // Saved at once, as the inversion is.
        if (event.Visible) {
            out.Add(A::ToggleLive);
            out.Add(A::Repaint);
            out.Add(A::SaveSettings);
        }
        break;
    case K::Mark:
        // The mark is the pixel the loupe's centre stands on by its geometry, which a move has
        // set already: no paint is needed first, only one after to show it.
        if (event.Visible) {
            out.Add(A::Mark);
            out.Add(A::Repaint);
        }
        break;
    case K::CopySize:
        if (event.Visible) {
            out.Add(A::CopySize);
        }
        break;
    case K::Show:
        out.Add(A::ShowLoupe);
        break;
    case K::Hide:
        OnHide(out);
        break;
    case K::SessionEnding:
        OnSessionEnding(out);
        break;
    case K::Close:
        // Nothing is saved at the end: not by the loss of the mouse that the window's end
        // brings to a press either.
        Now.Ending = true;
        Now.ZoomChanged = false;
        out.Add(A::End);
        break;
    }
    return out;
}

bool ViewMachine::MayCarry(ViewActionKind kind) const {
    if (!Now.Ending) {
        return true;
    }
    switch (kind) {
    case ViewActionKind::LetGoOfMouse:
    case ViewActionKind::UpdateCursor:
    case ViewActionKind::Repaint:
    case ViewActionKind::PaintDue:
    case ViewActionKind::MoveTo:
    case ViewActionKind::Park:
    case ViewActionKind::LeaveSession:
    case ViewActionKind::End:
        return true;
    default:
        return false;
    }
}

// The enlarged view ends, by the button's release or by the keys. A zoom changed in it is
// saved now, so the options dialog and the next start show it.
void ViewMachine::EndView(ViewActions& out) {
    Now.Enlarging = false;
    Now.KeyEnlarged = false;
    Now.WheelRemainder = 0;
    if (Now.ZoomChanged && !Now.Ending) {
        out.Add(ViewActionKind::SaveSettings);
    }
    Now.ZoomChanged = false;
    out.Add(ViewActionKind::UpdateCursor);
    out.Add(ViewActionKind::Repaint);
}

// First the flag, then the release: the loss of capture that the release causes ends nothing.
void ViewMachine::LetGoOfMouse(ViewActions& out) {
    Now.MouseHeld = false;
    out.Add(ViewActionKind::LetGoOfMouse);
}

void ViewMachine::ZoomBy(int notches, float zoomNow, ViewActions& out) {
    const float zoom = ZoomAfterNotches(zoomNow, notches);
    if (zoom == zoomNow || Now.Ending) {
        return;
    }
    Now.ZoomChanged = true;
    out.Add(ViewActionKind::SetZoom, {}, zoom);
    out.Add(ViewActionKind::Repaint);
}

// The wheel zooms every enlarged view: held by the button or the keys, or kept through a hide.
void ViewMachine::OnWheel(const ViewEvent& event, ViewActions& out) {
    if (!Now.Enlarging) {
        return;
    }
    const WheelTurn turn = TakeWheelNotches(Now.WheelRemainder, event.Delta);
    Now.WheelRemainder = turn.Remainder;
    ZoomBy(turn.Notches, event.ZoomNow, out);
}

// Space and Enter: the enlarged view without holding the button, until the next of them, a
// click on the loupe or a hide. While the button holds the view, its release ends it.
void ViewMachine::OnToggleEnlarged(const ViewEvent& event, ViewActions& out) {
    if (Now.MouseHeld || !event.Visible) {
        return;
    }
    if (Now.Enlarging) {
        EndView(out);
        return;
    }
    Now.Enlarging = true;
    Now.KeyEnlarged = true;
    out.Add(ViewActionKind::UpdateCursor);
    out.Add(ViewActionKind::Repaint);
}

// Something else took the mouse: the press is over as if released. The loupe's own hide for
// its capture is not such a loss; the paint takes the mouse back after it.
void ViewMachine::OnCaptureLost(ViewActions& out) {
    if (!Now.MouseHeld) {
        return;
    }
    if (Now.Repainting) {
        Now.CaptureLostInRepaint = true;
        return;
    }
    Now.MouseHeld = false;
    EndView(out);
}

// The Save As dialog takes the mouse: a press ends here as its release would. A paint still
// due is done before the dialog opens: one in the dialog's first moments shows the loupe
// again and takes the keyboard from the dialog (as seen under Wine).
void ViewMachine::OnPictureTaken(ViewActions& out) {
    if (Now.MouseHeld) {
        LetGoOfMouse(out);
        EndView(out);
    }
    out.Add(ViewActionKind::PaintDue);
    out.Add(ViewActionKind::AskWhereToSave);
}

// Hidden while the button is held, the view stays enlarged for its next show: the release
// that follows belongs to whatever lies under the mouse then. A view the keys turned on ends
// with the hide.
void ViewMachine::OnHide(ViewActions& out) {
    if (Now.KeyEnlarged) {
        EndView(out);
    }
    LetGoOfMouse(out);
    out.Add(ViewActionKind::Repaint);
    out.Add(ViewActionKind::Park);
}

// Windows may end the process as soon as the window answers, so the icon goes at once; then
// the program ends as Exit ends it, saving nothing, not even a zoom the wheel set just now.
void ViewMachine::OnSessionEnding(ViewActions& out) {
    Now.SessionEnded = true;
    Now.Ending = true;
    Now.ZoomChanged = false;
    out.Add(ViewActionKind::LeaveSession);
    out.Add(ViewActionKind::End);
}
