// The loupe's view as one machine, free of Windows. The window turns its messages into
// events; the machine keeps every flag of the view in one record, decides what each event
// means in the state the view is in, and answers with the actions the window carries out,
// in order. Presses, keys, the wheel, hides, paints and the end of the session meet here,
// and so do their combinations.
#pragma once

#include "base/geometry_types.h"
#include "loupe/behaviour.h"

#include <array>
#include <cstdint>
#include <optional>

struct ViewState {
    bool Enlarging = false;   // the enlarged view shows
    bool MouseHeld = false;   // a press on the loupe holds the mouse until its release
    bool KeyEnlarged = false; // Space or Enter turned the enlarged view on
    bool Repainting = false;  // the paint has hidden the window to capture beneath it
    bool CaptureLostInRepaint = false;
    int WheelRemainder = 0;    // a finer wheel's deltas short of a whole notch
    bool ZoomChanged = false;  // the wheel or a key changed the zoom in this enlarged view
    bool StartHidden = false;  // started with the hide switch: the first paint hides the loupe
    bool SessionEnded = false; // Windows ends the program
    bool Ending = false;       // the loupe's run is ending: by Esc, Exit or the session's end
};
bool operator==(const ViewState& a, const ViewState& b);

enum class ViewEventKind {
    Press,           // the left button went down on the loupe
    Release,         // and up again
    CaptureLost,     // another window took the mouse (a menu, Alt + Tab, another program)
    MouseMoved,      // the mouse moved over the loupe, or anywhere while a press holds it
    PaintBegin,      // the paint hides the window to capture the screen beneath it
    PaintEnd,        // the window shows again, before the view is drawn
    Painted,         // the paint is over
    Wheel,           // a wheel message, in deltas
    Zoom,            // + and -: notches of the wheel
    ToggleEnlarged,  // Space, Enter
    Move,            // an arrow key
    Copy,            // Ctrl + C
    CopyColour,      // Ctrl + Shift + C
    Save,            // Ctrl + S
    PictureTaken,    // the picture Ctrl + S asked for has been taken
    ToggleInvert,    // Ctrl + I
    TogglePixelMode, // Ctrl + G
    ToggleLive,      // Ctrl + L
    Mark,            // Ctrl + M
    CopySize,        // Ctrl + Shift + M
    Show,            // the Show command, the show key, a later start
    Hide,            // the hide key or letter
    SessionEnding,   // Windows ends the program
    Close,           // Esc, ALT + F4, Exit
};

struct ViewEvent {
    ViewEventKind Kind = ViewEventKind::Press;
    // Facts of the moment that the window knows and the machine cannot: whether the loupe
    // stands on the screen, and whether it is free of a modal window of its own.
    bool Visible = true;
    bool Enabled = true;
    int Delta = 0;     // Wheel: the delta; Zoom: notches
    float ZoomNow = 0; // Wheel, Zoom: the zoom in force
    Point Step;        // Move: pixels
    Point Mouse;       // MouseMoved: the mouse relative to the loupe's corner
    Point Place;       // MouseMoved: the loupe's top-left corner on the screen
    Point Size;        // MouseMoved: the loupe's width and height

    static ViewEvent Of(ViewEventKind kind);
    static ViewEvent Key(ViewEventKind kind, bool visible, bool enabled = true);
    static ViewEvent WheelTurned(int delta, float zoomNow);
    static ViewEvent ZoomKey(int notches, float zoomNow);
    static ViewEvent Arrow(Point step, bool visible);
    static ViewEvent Moved(Point mouse, Point place, Point size);
};

// The event a decided key-down is (zoomNow for + and -), or none for a key that does nothing.
std::optional<ViewEvent> ViewEventForKey(const KeyDecision& key, bool visible, bool enabled,
                                         float zoomNow);

enum class ViewActionKind {
    TakeMouse,       // capture the mouse for the loupe
    LetGoOfMouse,    // release the mouse capture if the loupe has it
    UpdateCursor,    // the press cursor in the enlarged view, the idle one otherwise
    Repaint,         // invalidate the whole window
    SaveSettings,    // write the settings file
    SetZoom,         // Zoom: the zoom to show from now on
    ToggleInvert,    // inverted colours on or off
    TogglePixelMode, // pixel mode of the enlarged view on or off
    ToggleLive,      // the live view frozen or following again
    Mark,            // the measuring mark set on the centre pixel, moved there or cleared
    CopySize,        // the size from the mark to the centre pixel onto the clipboard
    MoveTo,          // Point: the loupe's new top-left corner
    MoveBy,          // Point: an arrow's step of the loupe's centre, within the monitors
    Copy,            // the screen under the loupe onto the clipboard
    CopyColour,      // the colour of the screen pixel at the loupe's centre onto the clipboard
    TakePicture,     // the screen under the loupe as a picture, for saving (PictureTaken)
    PaintDue,        // carry out a paint still due, now
    AskWhereToSave,  // the Save As dialog for the picture taken
    ShowLoupe,       // the loupe at the mouse pointer, with the settings now in force
    Park,            // hide the loupe
    LeaveSession,    // the tray icon goes and every nested modal run ends
    End,             // the loupe's run ends, and the program
};

struct ViewAction {
    ViewActionKind Kind = ViewActionKind::Repaint;
    Point At;       // MoveTo, MoveBy
    float Zoom = 0; // SetZoom
};
inline bool operator==(const ViewAction& a, const ViewAction& b) {
    return a.Kind == b.Kind && a.At == b.At && a.Zoom == b.Zoom;
}

// The actions of one event, in the order they are to be carried out.
class ViewActions {
public:
    static constexpr int Capacity = 12;

    void Add(ViewActionKind kind, Point at = {}, float zoom = 0);
    const ViewAction* begin() const { return Items.data(); }
    const ViewAction* end() const { return Items.data() + Count; }
    int Size() const { return Count; }
    bool Empty() const { return Count == 0; }

private:
    std::array<ViewAction, Capacity> Items{};
    int Count = 0;
};

class ViewMachine {
public:
    explicit ViewMachine(bool startHidden = false) { Now.StartHidden = startHidden; }

    const ViewState& State() const { return Now; }
    bool Enlarging() const { return Now.Enlarging; }
    bool Ending() const { return Now.Ending; }

    // Whether an action may still be carried out. Once the run is ending, actions still due
    // from earlier events (a nested message box may have been open when the end came) open,
    // save and take nothing more: only the ones that put the window at rest.
    bool MayCarry(ViewActionKind kind) const;

    ViewActions On(const ViewEvent& event);

private:
    void EndView(ViewActions& out);
    void LetGoOfMouse(ViewActions& out);
    void ZoomBy(int notches, float zoomNow, ViewActions& out);
    void OnWheel(const ViewEvent& event, ViewActions& out);
    void OnToggleEnlarged(const ViewEvent& event, ViewActions& out);
    void OnCaptureLost(ViewActions& out);
    void OnPictureTaken(ViewActions& out);
    void OnHide(ViewActions& out);
    void OnSessionEnding(ViewActions& out);

    ViewState Now;
};
