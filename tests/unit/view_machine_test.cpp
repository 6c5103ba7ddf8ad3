/*
 * Feeds scripted lists of events to the loupe's ViewMachine and compares, as text, the actions it
 * asks for and the state it ends in, so no window is needed. On takes one event, changes the state
 * and returns the actions in the order the window is to carry them out. Sequences start from a
 * fresh machine, so a list is its whole history: Check compares the actions of the last event
 * only, and earlier ones show through the state they left. Two further tests cover the step before
 * the machine, from a decided key to an event, and the one after it, where MayCarry passes or
 * refuses an action.
 */
#include "loupe/view_machine.h"

#include "unit/printers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using K = ViewEventKind;

// The switch has no default, so a compiler can warn when a new kind lacks a name; such a kind
// prints as "?" and matches no expected text.
const char* Name(ViewActionKind kind) {
    switch (kind) {
    case ViewActionKind::TakeMouse:
        return "TakeMouse";
    case ViewActionKind::LetGoOfMouse:
        return "LetGoOfMouse";
    case ViewActionKind::UpdateCursor:
        return "UpdateCursor";
    case ViewActionKind::Repaint:
        return "Repaint";
    case ViewActionKind::SaveSettings:
        return "SaveSettings";
    case ViewActionKind::SetZoom:
        return "SetZoom";
    case ViewActionKind::ToggleInvert:
        return "ToggleInvert";
    case ViewActionKind::TogglePixelMode:
        return "TogglePixelMode";
    case ViewActionKind::ToggleLive:
        return "ToggleLive";
    case ViewActionKind::Mark:
        return "Mark";
    case ViewActionKind::CopySize:
        return "CopySize";
    case ViewActionKind::MoveTo:
        return "MoveTo";
    case ViewActionKind::MoveBy:
        return "MoveBy";
    case ViewActionKind::Copy:
        return "Copy";
    case ViewActionKind::CopyColour:
        return "CopyColour";
    case ViewActionKind::TakePicture:
        return "TakePicture";
    case ViewActionKind::PaintDue:
        return "PaintDue";
    case ViewActionKind::AskWhereToSave:
        return "AskWhereToSave";
    case ViewActionKind::ShowLoupe:
        return "ShowLoupe";
    case ViewActionKind::Park:
        return "Park";
    case ViewActionKind::LeaveSession:
        return "LeaveSession";
    case ViewActionKind::End:
        return "End";
    }
    return "?";
}

// "TakeMouse UpdateCursor Repaint", with the zoom or the point where an action has one.
std::string Describe(const ViewActions& actions) {
    std::ostringstream os;
    for (const ViewAction& a : actions) {
        // The position is 0 until something is written, so the space goes between actions and not
        // before the first.
        if (os.tellp() > 0) {
            os << ' ';
        }
        os << Name(a.Kind);
        if (a.Kind == ViewActionKind::SetZoom) {
            // Streamed in the default format, a zoom of 2.0 reads "2" and 2.5 reads "2.5"; the
            // expected texts are written that way.
            os << '(' << a.Zoom << ')';
        } else if (a.Kind == ViewActionKind::MoveTo || a.Kind == ViewActionKind::MoveBy) {
            os << '(' << a.At.X << ',' << a.At.Y << ')';
        }
    }
    return os.str();
}

// The flags that are set, and a wheel remainder other than 0.
std::string Describe(const ViewState& s) {
    std::ostringstream os;
    // Flags appear in the order of the calls below, not in the order they were set, and the
    // expected states must list them in that order. A state with no flag and no remainder gives an
    // empty text.
    const auto flag = [&os](bool on, const char* name) {
        if (on) {
            os << (os.tellp() > 0 ? " " : "") << name;
        }
    };
    flag(s.Enlarging, "Enlarging");
    flag(s.MouseHeld, "MouseHeld");
    flag(s.KeyEnlarged, "KeyEnlarged");
    flag(s.Repainting, "Repainting");
    flag(s.CaptureLostInRepaint, "CaptureLostInRepaint");
    flag(s.ZoomChanged, "ZoomChanged");
    flag(s.StartHidden, "StartHidden");
    flag(s.SessionEnded, "SessionEnded");
    flag(s.Ending, "Ending");
    if (s.WheelRemainder != 0) {
        os << (os.tellp() > 0 ? " " : "") << "Remainder=" << s.WheelRemainder;
    }
    return os.str();
}

// An event made from its kind alone counts as coming from a visible, enabled loupe: E(K::Copy)
// copies, where Hidden(K::Copy) does nothing.
ViewEvent E(ViewEventKind kind) {
    return ViewEvent::Of(kind);
}
// The zoom in force travels with the event. A notch is 120 and moves it by 0.5: 120 at 2.0 asks
// for 2.5, and -240 at 3.0 asks for 2.
ViewEvent Wheel(int delta, float zoom = 2.0f) {
    return ViewEvent::WheelTurned(delta, zoom);
}
ViewEvent Hidden(ViewEventKind kind) {
    return ViewEvent::Key(kind, false);
}

// One scenario, played from the machine's initial state. An empty LastActions means that the last
// event asks for nothing, which says nothing about the events before it.
struct Sequence {
    const char* Name;
    std::vector<ViewEvent> Events;
    std::string LastActions; // what the last event asks the window to do
    std::string StateAfter;
};

// Each event overwrites the actions of the one before, so to check a middle step, end a sequence
// there. The expectations do not stop the test: the remaining cases still run, and the name tells
// which one failed.
void Check(const Sequence& c, bool startHidden = false) {
    ViewMachine machine(startHidden);
    ViewActions last;
    for (const ViewEvent& e : c.Events) {
        last = machine.On(e);
    }
    EXPECT_EQ(Describe(last), c.LastActions) << c.Name;
    EXPECT_EQ(Describe(machine.State()), c.StateAfter) << c.Name;
}

} // namespace

// MouseHeld says that the button holds the view. A capture lost outside a paint ends the view like
// a release, but without LetGoOfMouse, since the mouse is gone already.
TEST(ViewMachine, ThePressHoldsTheEnlargedViewUntilItsRelease) {
    // Between PaintBegin and PaintEnd a lost capture is only noted in CaptureLostInRepaint;
    // treated as a real loss, it would end the enlarged view while the button is still down.
    // PaintEnd then asks for TakeMouse if the button still holds the view. A release during the
    // paint clears MouseHeld, so nothing is taken back with the button up. The note is cleared at
    // PaintEnd, which is why a second paint without a loss asks for nothing.
    const Sequence cases[] = {
        {"press", {E(K::Press)}, "TakeMouse UpdateCursor Repaint", "Enlarging MouseHeld"},
        {"release", {E(K::Press), E(K::Release)}, "LetGoOfMouse UpdateCursor Repaint", ""},
        {"a release without a press ends nothing held",
         {E(K::Release)},
         "LetGoOfMouse UpdateCursor Repaint",
         ""},
        {"another window takes the mouse: over as if released",
         {E(K::Press), E(K::CaptureLost)},
         "UpdateCursor Repaint",
         ""},
        {"a capture lost with nothing held", {E(K::CaptureLost)}, "", ""},
        // The paint's own hide is not a loss: the view goes on and the mouse comes back.
        {"lost in the paint's hide",
         {E(K::Press), E(K::PaintBegin), E(K::CaptureLost)},
         "",
         "Enlarging MouseHeld Repainting CaptureLostInRepaint"},
        {"taken back after the paint",
         {E(K::Press), E(K::PaintBegin), E(K::CaptureLost), E(K::PaintEnd)},
         "TakeMouse",
         "Enlarging MouseHeld"},
        {"released in the paint: not taken back",
         {E(K::Press), E(K::PaintBegin), E(K::CaptureLost), E(K::Release), E(K::PaintEnd)},
         "",
         ""},
        {"a later paint forgets an earlier loss",
         {E(K::Press), E(K::PaintBegin), E(K::CaptureLost), E(K::PaintEnd), E(K::PaintBegin),
          E(K::PaintEnd)},
         "",
         "Enlarging MouseHeld"},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// ZoomChanged carries the need to save from the wheel to the end of the view, so several notches
// cost one save. The end clears it, and a second press and release saves nothing.
TEST(ViewMachine, TheZoomIsSavedWhenTheViewItChangedEnds) {
    // Turns smaller than 120 add up in WheelRemainder: 60 waits, and another 60 makes 120, one
    // step from 2.0 to 2.5. The release drops the remainder, so 60 in one view and 60 in the next
    // do not add up to a step. At 8.0, the largest zoom, a notch leaves ZoomChanged unset and the
    // release has nothing to save. In the plain view wheel and zoom keys are ignored and leave no
    // remainder.
    const Sequence cases[] = {
        {"a notch while held",
         {E(K::Press), Wheel(120)},
         "SetZoom(2.5) Repaint",
         "Enlarging MouseHeld ZoomChanged"},
        {"saved at the release",
         {E(K::Press), Wheel(120), E(K::Release)},
         "LetGoOfMouse SaveSettings UpdateCursor Repaint",
         ""},
        {"saved once only",
         {E(K::Press), Wheel(120), E(K::Release), E(K::Press), E(K::Release)},
         "LetGoOfMouse UpdateCursor Repaint",
         ""},
        {"a zoom already at its end changes nothing",
         {E(K::Press), Wheel(120, 8.0f), E(K::Release)},
         "LetGoOfMouse UpdateCursor Repaint",
         ""},
        {"a finer wheel waits for a whole notch",
         {E(K::Press), Wheel(60)},
         "",
         "Enlarging MouseHeld Remainder=60"},
        {"and zooms at the second half",
         {E(K::Press), Wheel(60), Wheel(60)},
         "SetZoom(2.5) Repaint",
         "Enlarging MouseHeld ZoomChanged"},
        {"the remainder goes with the view",
         {E(K::Press), Wheel(60), E(K::Release), E(K::Press), Wheel(60)},
         "",
         "Enlarging MouseHeld Remainder=60"},
        {"towards the user",
         {E(K::Press), Wheel(-240, 3.0f)},
         "SetZoom(2) Repaint",
         "Enlarging MouseHeld ZoomChanged"},
        {"the wheel in the plain view", {Wheel(120)}, "", ""},
        // The enlarged view shown again after a hide, with the button up: zoomed all the same,
        // as every enlarged view is.
        {"the wheel in a view kept through a hide",
         {E(K::Press), E(K::Hide), E(K::Show), Wheel(120)},
         "SetZoom(2.5) Repaint",
         "Enlarging ZoomChanged"},
        {"+ in the enlarged view",
         {E(K::Press), ViewEvent::ZoomKey(1, 2.0f)},
         "SetZoom(2.5) Repaint",
         "Enlarging MouseHeld ZoomChanged"},
        {"- in the plain view", {ViewEvent::ZoomKey(-1, 2.0f)}, "", ""},
        {"a capture lost saves as a release",
         {E(K::Press), Wheel(120), E(K::CaptureLost)},
         "SaveSettings UpdateCursor Repaint",
         ""},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// KeyEnlarged marks a view held by the keys, as MouseHeld marks one held by the button.
TEST(ViewMachine, SpaceAndEnterHoldTheViewWithoutTheButton) {
    const ViewEvent toggle = E(K::ToggleEnlarged);
    // A press during a key-held view hands it over to the button, so the release ends it instead
    // of falling back to the keys. In the other direction nothing passes: while the button holds
    // the view, the toggle leaves the state as it was.
    const Sequence cases[] = {
        {"on", {toggle}, "UpdateCursor Repaint", "Enlarging KeyEnlarged"},
        {"off", {toggle, toggle}, "UpdateCursor Repaint", ""},
        {"the wheel zooms without the button",
         {toggle, Wheel(120)},
         "SetZoom(2.5) Repaint",
         "Enlarging KeyEnlarged ZoomChanged"},
        {"saved when the keys end it",
         {toggle, Wheel(120), toggle},
         "SaveSettings UpdateCursor Repaint",
         ""},
        {"a click ends it",
         {toggle, E(K::Press), E(K::Release)},
         "LetGoOfMouse UpdateCursor Repaint",
         ""},
        {"nothing while the button holds the view",
         {E(K::Press), toggle},
         "",
         "Enlarging MouseHeld"},
        {"nothing while hidden", {Hidden(K::ToggleEnlarged)}, "", ""},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// A hide treats the two holders differently. A view held by the button stays Enlarging without
// MouseHeld and keeps ZoomChanged, so its zoom is still saved later; a view held by the keys ends
// at once.
TEST(ViewMachine, AHideAndTheNextShow) {
    // After the next show neither holder flag is set, yet the toggle turns the view off: it goes
    // by Enlarging, not by KeyEnlarged. In the key-held case the view's own end, with its save,
    // comes in full before the steps of the hide, which is why Repaint appears twice.
    const Sequence cases[] = {
        {"the plain view", {E(K::Hide)}, "LetGoOfMouse Repaint Park", ""},
        // The release that follows belongs to whatever lies under the mouse then.
        {"held by the button: enlarged at the next show",
         {E(K::Press), E(K::Hide)},
         "LetGoOfMouse Repaint Park",
         "Enlarging"},
        {"its zoom waits for the end of the view",
         {E(K::Press), Wheel(120), E(K::Hide), E(K::Show)},
         "ShowLoupe",
         "Enlarging ZoomChanged"},
        {"and is saved when a click ends it",
         {E(K::Press), Wheel(120), E(K::Hide), E(K::Show), E(K::Press), E(K::Release)},
         "LetGoOfMouse SaveSettings UpdateCursor Repaint",
         ""},
        {"or Space",
         {E(K::Press), Wheel(120), E(K::Hide), E(K::Show), E(K::ToggleEnlarged)},
         "SaveSettings UpdateCursor Repaint",
         ""},
        {"held by the keys: ends with the hide",
         {E(K::ToggleEnlarged), Wheel(120), E(K::Hide)},
         "SaveSettings UpdateCursor Repaint LetGoOfMouse Repaint Park",
         ""},
        {"started hidden: the first paint hides", {E(K::Painted)}, "Park", ""},
    };
    for (const Sequence& c : cases) {
        // The case's name decides how the machine is built: only the one beginning with "started
        // hidden" gets true. Renamed, it would start as a shown loupe and its Painted would no
        // longer ask for Park.
        Check(c, std::string(c.Name).find("started hidden") == 0);
    }
    // Only the first paint.
    ViewMachine machine(true);
    // This paint uses up StartHidden; if the flag stayed set, each later paint would park the
    // loupe again after the user had shown it.
    machine.On(E(K::Painted));
    EXPECT_TRUE(machine.On(E(K::Painted)).Empty());
    // A machine built without the argument does not start hidden, so even its first paint asks for
    // nothing.
    EXPECT_TRUE(ViewMachine{}.On(E(K::Painted)).Empty());
}

// Hidden, the loupe ignores these keys. A disabled window stops only Save among the keys tried
// here, because Save would open a dialog on top of the one already open.
TEST(ViewMachine, CopySaveAndTheTogglesActOnAShownLoupeOnly) {
    // Saving takes two events. Save asks for the picture while the view is still as the user sees
    // it; PictureTaken then ends a view held by the button, as the dialog needs the mouse, and the
    // paint comes before the dialog opens. A view held by the keys can stay. The toggles change
    // their setting first, so that both the repaint and the save have the new value; they save at
    // once, where a zoom waits for the end of its view.
    const Sequence cases[] = {
        // A paint still due first: after a move the window may still stand at its old place.
        {"Ctrl + C", {E(K::Copy)}, "PaintDue Copy", ""},
        {"Ctrl + C hidden", {Hidden(K::Copy)}, "", ""},
        {"Ctrl + S takes the picture first", {E(K::Save)}, "PaintDue TakePicture", ""},
        {"Ctrl + S hidden", {Hidden(K::Save)}, "", ""},
        // A modal window of the loupe is open, perhaps the Save As dialog itself.
        {"Ctrl + S disabled", {ViewEvent::Key(K::Save, true, false)}, "", ""},
        {"then the dialog", {E(K::Save), E(K::PictureTaken)}, "PaintDue AskWhereToSave", ""},
        {"Ctrl + S during a press ends it as a release",
         {E(K::Press), Wheel(120), E(K::Save), E(K::PictureTaken)},
         "LetGoOfMouse SaveSettings UpdateCursor Repaint PaintDue AskWhereToSave",
         ""},
        {"Ctrl + S in a key-held view keeps it",
         {E(K::ToggleEnlarged), E(K::Save), E(K::PictureTaken)},
         "PaintDue AskWhereToSave",
         "Enlarging KeyEnlarged"},
        {"Ctrl + I saves at once", {E(K::ToggleInvert)}, "ToggleInvert Repaint SaveSettings", ""},
        {"Ctrl + I hidden", {Hidden(K::ToggleInvert)}, "", ""},
        // A paint first, whether due or not: the colour copied is the one its capture records.
        {"Ctrl + Shift + C", {E(K::CopyColour)}, "Repaint PaintDue CopyColour", ""},
        {"Ctrl + Shift + C hidden", {Hidden(K::CopyColour)}, "", ""},
        {"Ctrl + Shift + C with a modal window open, as Ctrl + C",
         {ViewEvent::Key(K::CopyColour, true, false)},
         "Repaint PaintDue CopyColour",
         ""},
        {"Ctrl + Shift + C in the enlarged view keeps it",
         {E(K::Press), E(K::CopyColour)},
         "Repaint PaintDue CopyColour",
         "Enlarging MouseHeld"},
        {"Ctrl + G saves at once",
         {E(K::TogglePixelMode)},
         "TogglePixelMode Repaint SaveSettings",
         ""},
        {"Ctrl + G hidden", {Hidden(K::TogglePixelMode)}, "", ""},
        {"Ctrl + G with a modal window open, as Ctrl + I",
         {ViewEvent::Key(K::TogglePixelMode, true, false)},
         "TogglePixelMode Repaint SaveSettings",
         ""},
        {"Ctrl + G in a key-held view keeps it",
         {E(K::ToggleEnlarged), E(K::TogglePixelMode)},
         "TogglePixelMode Repaint SaveSettings",
         "Enlarging KeyEnlarged"},
        {"Ctrl + L saves at once", {E(K::ToggleLive)}, "ToggleLive Repaint SaveSettings", ""},
        {"Ctrl + L hidden", {Hidden(K::ToggleLive)}, "", ""},
        {"Ctrl + L with a modal window open, as Ctrl + I",
         {ViewEvent::Key(K::ToggleLive, true, false)},
         "ToggleLive Repaint SaveSettings",
         ""},
        {"Ctrl + L in the enlarged view keeps it",
         {E(K::Press), E(K::ToggleLive)},
         "ToggleLive Repaint SaveSettings",
         "Enlarging MouseHeld"},
        // Not saved, and in either view; a modal window does not stop what only marks.
        {"Ctrl + M", {E(K::Mark)}, "Mark Repaint", ""},
        {"Ctrl + M hidden", {Hidden(K::Mark)}, "", ""},
        {"Ctrl + M with a modal window open",
         {ViewEvent::Key(K::Mark, true, false)},
         "Mark Repaint",
         ""},
        {"Ctrl + M in the enlarged view keeps it",
         {E(K::Press), E(K::Mark)},
         "Mark Repaint",
         "Enlarging MouseHeld"},
        {"Ctrl + Shift + M", {E(K::CopySize)}, "CopySize", ""},
        {"Ctrl + Shift + M hidden", {Hidden(K::CopySize)}, "", ""},
        {"an arrow", {ViewEvent::Arrow({-10, 0}, true)}, "MoveBy(-10,0)", ""},
        {"an arrow hidden", {ViewEvent::Arrow({1, 0}, false)}, "", ""},
        {"show", {E(K::Show)}, "ShowLoupe", ""},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

TEST(ViewMachine, TheMouseDragsTheLoupeBeyondItsDeadZone) {
    // place is the loupe's top left corner, and the mouse positions are relative to it, so the
    // centre is at (100,100). (115,85) is 15 away on both axes and moves nothing. (116,100) is 16
    // away, and the loupe moves by the whole offset, not by the excess over 15: 400 + 16 = 416.
    // Held, (250,100) gives 400 + 150 = 550; without the button a position outside the loupe is
    // ignored.
    const Point place{400, 300}, size{200, 200};
    const Sequence cases[] = {
        {"within 15 pixels of the centre", {ViewEvent::Moved({115, 85}, place, size)}, "", ""},
        {"beyond", {ViewEvent::Moved({116, 100}, place, size)}, "MoveTo(416,300) Repaint", ""},
        {"outside the loupe", {ViewEvent::Moved({250, 100}, place, size)}, "", ""},
        // The mouse outran the loupe while the button held it.
        {"outside, held",
         {E(K::Press), ViewEvent::Moved({250, 100}, place, size)},
         "MoveTo(550,300) Repaint",
         "Enlarging MouseHeld"},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// The ending clears ZoomChanged but leaves Enlarging and MouseHeld. The capture lost afterwards
// therefore runs the usual end of a view and finds nothing to save.
TEST(ViewMachine, WindowsEndingTheSessionSavesNothing) {
    const Sequence cases[] = {
        {"the end", {E(K::SessionEnding)}, "LeaveSession End", "SessionEnded Ending"},
        {"a wheeled view's zoom is dropped",
         {E(K::Press), Wheel(120), E(K::SessionEnding)},
         "LeaveSession End",
         "Enlarging MouseHeld SessionEnded Ending"},
        // The window goes, and with it the mouse: that loss saves nothing either.
        {"nor saved by the capture lost at the teardown",
         {E(K::Press), Wheel(120), E(K::SessionEnding), E(K::CaptureLost)},
         "UpdateCursor Repaint",
         "SessionEnded Ending"},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// The help promises that nothing is written at the end: Esc, ALT + F4 and Exit included.
TEST(ViewMachine, EndingTheRunSavesNothing) {
    // Close drops the unsaved zoom in the same way, but without LeaveSession and without
    // SessionEnded. The last case turns the wheel after the close: were that to count as a change,
    // the release after it would ask for SaveSettings.
    const Sequence cases[] = {
        {"Esc", {E(K::Close)}, "End", "Ending"},
        {"Esc while the button holds a wheeled view",
         {E(K::Press), Wheel(120), E(K::Close)},
         "End",
         "Enlarging MouseHeld Ending"},
        // The window goes, and the mouse with it.
        {"nor by the capture lost as the window goes",
         {E(K::Press), Wheel(120), E(K::Close), E(K::CaptureLost)},
         "UpdateCursor Repaint",
         "Ending"},
        {"nor by a wheel turned after it",
         {E(K::Press), E(K::Close), Wheel(120), E(K::Release)},
         "LetGoOfMouse UpdateCursor Repaint",
         "Ending"},
    };
    for (const Sequence& c : cases) {
        Check(c);
    }
}

// ViewEventForKey only translates. Whether the key may act is left to the machine, which reads
// visibility and enabled state from the event.
TEST(ViewMachine, EachDecidedKeyIsOneEvent) {
    struct Case {
        KeyDecision Key;
        ViewEventKind Kind;
    };
    // Both zoom keys become the same kind of event and differ only in the sign of Delta, checked
    // further down.
    const Case cases[] = {
        {{KeyAction::Show, {}}, K::Show},
        {{KeyAction::Hide, {}}, K::Hide},
        {{KeyAction::Copy, {}}, K::Copy},
        {{KeyAction::CopyColour, {}}, K::CopyColour},
        {{KeyAction::Save, {}}, K::Save},
        {{KeyAction::ToggleInvert, {}}, K::ToggleInvert},
        {{KeyAction::TogglePixelMode, {}}, K::TogglePixelMode},
        {{KeyAction::ToggleLive, {}}, K::ToggleLive},
        {{KeyAction::Mark, {}}, K::Mark},
        {{KeyAction::CopySize, {}}, K::CopySize},
        {{KeyAction::ToggleEnlarged, {}}, K::ToggleEnlarged},
        {{KeyAction::Move, {0, -10}}, K::Move},
        {{KeyAction::ZoomIn, {}}, K::Zoom},
        {{KeyAction::ZoomOut, {}}, K::Zoom},
    };
    for (const Case& c : cases) {
        // Hidden and disabled on purpose: an event must come out all the same.
        const auto e = ViewEventForKey(c.Key, false, false, 3.5f);
        // ASSERT, because the next line reads through the optional, which must not be empty there.
        ASSERT_TRUE(e.has_value()) << static_cast<int>(c.Key.Action);
        EXPECT_EQ(e->Kind, c.Kind) << static_cast<int>(c.Key.Action);
    }
    // The one decision that yields no event, even for a visible and enabled loupe.
    EXPECT_FALSE(ViewEventForKey({KeyAction::None, {}}, true, true, 2.0f).has_value());
    // What the machine needs of the moment travels with the event.
    EXPECT_FALSE(ViewEventForKey({KeyAction::Save, {}}, true, false, 2.0f)->Enabled);
    // The two flags are passed as visible, then enabled. This call and the one above set one each
    // to false, so swapped arguments would show.
    EXPECT_FALSE(ViewEventForKey({KeyAction::Copy, {}}, false, true, 2.0f)->Visible);
    EXPECT_EQ(ViewEventForKey({KeyAction::Move, {0, -10}}, true, true, 2.0f)->Step,
              (Point{0, -10}));
    EXPECT_EQ(ViewEventForKey({KeyAction::ZoomOut, {}}, true, true, 3.5f)->Delta, -1);
    EXPECT_EQ(ViewEventForKey({KeyAction::ZoomIn, {}}, true, true, 3.5f)->ZoomNow, 3.5f);
}

// Windows may end the session while a message box of the loupe is open (a save that failed,
// say): what the events before it still asked for opens, saves and takes nothing more.
TEST(ViewMachine, NothingOpensOnceTheRunIsEnding) {
    using A = ViewActionKind;
    // Refused once Ending is set. This list and the next together hold all 22 kinds that Name
    // knows, so a new kind belongs in one of them.
    const A opening[] = {
        A::TakeMouse,      A::SaveSettings, A::SetZoom, A::ToggleInvert, A::TogglePixelMode,
        A::ToggleLive,     A::MoveBy,       A::Copy,    A::CopyColour,   A::TakePicture,
        A::AskWhereToSave, A::ShowLoupe,    A::Mark,    A::CopySize};
    // Still carried out, since the teardown needs them: the event that sets Ending itself returns
    // End, and LeaveSession when the session ends, and a capture lost later still asks for
    // UpdateCursor and Repaint. MoveTo passes here although MoveBy is refused.
    const A atRest[] = {A::LetGoOfMouse, A::UpdateCursor, A::Repaint,      A::PaintDue,
                        A::MoveTo,       A::Park,         A::LeaveSession, A::End};
    for (const ViewEventKind end : {K::SessionEnding, K::Close}) {
        // The running machine is the control: it lets the same kinds through, so a refusal by the
        // other one comes from its ending and not from the kind.
        ViewMachine running;
        ViewMachine ended;
        ended.On(E(end));
        for (const A kind : opening) {
            EXPECT_TRUE(running.MayCarry(kind)) << static_cast<int>(kind);
            EXPECT_FALSE(ended.MayCarry(kind)) << static_cast<int>(kind);
        }
        for (const A kind : atRest) {
            EXPECT_TRUE(ended.MayCarry(kind)) << static_cast<int>(kind);
        }
    }
}
