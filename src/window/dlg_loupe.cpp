#include "window/dlg_loupe.h"

#include "desktop/hide_switch.h"
#include "desktop/session_end.h"
#include "desktop/single_instance.h"
#include "dialogs/help_file.h"
#include "framework/application.h"
#include "framework/wide.h"
#include "loupe/capture_probe.h"
#include "loupe/live_view.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "text/hot_key_notice.h"
#include "text/string_tables.h"

#include <utility>

#include <windowsx.h>

namespace {

// Posted once the start is over, to tell that the hot keys will not work.
constexpr UINT WM_HOTKEYSLOST = WM_APP + 1;
// Posted once the loupe shows its picture at its place, for a copy that waits for it.
constexpr UINT WM_COPYDUE = WM_APP + 2;

HINSTANCE Instance() {
    return fw::Application::Current().Instance();
}

// Copies the screen again while a copy waits for the window system's hide.
constexpr UINT_PTR CopyRetryTimer = 1;
// How long a copy of its own, for a paint still due, waits for a late hide.
constexpr uint32_t DuePaintWaitMs = 500;

Point CursorPosition() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

} // namespace

DlgLoupe::DlgLoupe() : Dialog(IDD_LOUPE), View(StartedWithHideSwitch()) {
    AppIcon = ::LoadIconW(Instance(), MAKEINTRESOURCEW(IDI_APP));
}

BOOL DlgLoupe::OnInitDialog() {
    Dialog::OnInitDialog();
    HWND window = Hwnd();
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(AppIcon));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(AppIcon));

    LoadSettings();
    IdleCursor = ::LoadCursorW(Instance(), MAKEINTRESOURCEW(IDC_CURSOR_IDLE));
    PressCursor = ::LoadCursorW(Instance(), MAKEINTRESOURCEW(IDC_CURSOR_PRESS));
    ::SetCursor(PressCursor);
    if (!PressCursor) {
        fw::ShowMessage(L"Bad cursor!");
    }

    Surface.Create(window, CursorPosition(), Settings);
    LiveView = LiveMachine(Settings.LiveView == 0);
    HandleLive(LiveEvent::Of(LiveEventKind::Show)); // the first paint shows the loupe

    Tray.Add(window, GetText(0));
    MarkLoupeWindow(window);
    // Told after the first paint, when the start is over: a message box now would hold up the
    // loupe's first show and a hidden start's hide until it is answered.
    TellHotKeysLost = !HotKeys.Start(window, Settings.ShowKey, Settings.HideKey);
    ::InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

void DlgLoupe::OnCancel() {
    Handle(ViewEvent::Of(ViewEventKind::Close));
}

bool DlgLoupe::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Registered messages have no fixed numbers to switch on; all lie at 0xC000 and above.
    if (message >= 0xC000) {
        if (message == ShowLoupeRequest()) {
            Handle(ViewEvent::Of(ViewEventKind::Show)); // another start asks for the loupe
        } else if (message == TaskbarCreatedMessage()) {
            Tray.AddAgain(); // the shell made a new notification area, empty
        } else {
            return false;
        }
        result = 0;
        return true;
    }
    const Point point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<LRESULT>(AppIcon);
        return true;
    case WM_ERASEBKGND:
        result = TRUE;
        return true; // every paint covers the whole window
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: // the dialog class counts a quick second press as a double click
        OnLButtonDown();
        return false;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return false;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        return true;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), lParam);
        return false;
    case WM_GETDLGCODE:
        result = OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
        return true;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_SETCURSOR:
        result = OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam));
        return result != FALSE;
    case WM_TIMER:
        OnTimer(wParam);
        return true;
    case WM_TRAYNOTIFY:
        OnTrayNotify(wParam, lParam);
        return true;
    case WM_HOTKEYSLOST:
        OnHotKeysLost();
        return true;
    case WM_COPYDUE:
        OnCopyDue();
        return true;
    case WM_QUERYENDSESSION:
        result = TRUE; // the session may end, or an installer close the program: nothing to save
        return true;
    case WM_ENDSESSION:
        OnEndSession(wParam != FALSE);
        return true;
    case WM_DESTROY:
        UnmarkLoupeWindow(Hwnd());
        return false;
    default:
        return false;
    }
}

void DlgLoupe::Handle(const ViewEvent& event) {
    for (const ViewAction& action : View.On(event)) {
        // The run may have ended while an earlier action was carried out (a message box).
        if (View.MayCarry(action.Kind)) {
            Carry(action);
        }
    }
}

void DlgLoupe::Carry(const ViewAction& action) {
    HWND window = Hwnd();
    switch (action.Kind) {
    case ViewActionKind::TakeMouse:
        ::SetCapture(window);
        break;
    case ViewActionKind::LetGoOfMouse:
        if (::GetCapture() == window) {
            ::ReleaseCapture();
        }
        break;
    case ViewActionKind::UpdateCursor:
        ::SetCursor(CursorOfView());
        break;
    case ViewActionKind::Repaint:
        ::InvalidateRect(window, nullptr, FALSE);
        break;
    case ViewActionKind::SaveSettings:
        SaveSettings();
        break; // reports a failure itself
    case ViewActionKind::SetZoom:
        SetZoom(action.Zoom);
        break;
    // A hand-edited value other than 0 counts as on.
    case ViewActionKind::ToggleInvert:
        Settings.Invert = Settings.Invert ? 0 : 1;
        break;
    case ViewActionKind::TogglePixelMode:
        Settings.PixelGrid = Settings.PixelGrid ? 0 : 1;
        break;
    case ViewActionKind::ToggleLive:
        Settings.LiveView = Settings.LiveView ? 0 : 1;
        HandleLive(LiveEvent::FrozenAs(Settings.LiveView == 0));
        break;
    case ViewActionKind::MoveTo:
        Surface.MoveTo(action.At);
        break;
    case ViewActionKind::MoveBy:
        MoveBy(action.At);
        break;
    case ViewActionKind::Copy:
        Copy();
        break;
    case ViewActionKind::CopyColour:
        CopyColour();
        break;
    case ViewActionKind::Mark:
        Surface.ToggleMark();
        break;
    case ViewActionKind::CopySize:
        CopySize();
        break;
    case ViewActionKind::TakePicture:
        TakePicture();
        break;
    case ViewActionKind::PaintDue:
        PaintDue();
        break;
    case ViewActionKind::AskWhereToSave:
        AskWhereToSave();
        break;
    case ViewActionKind::ShowLoupe:
        ShowLoupe();
        break;
    case ViewActionKind::Park:
        ::KillTimer(window, CopyRetryTimer);
        if (std::exchange(CopyDue, DueCopy::None) != DueCopy::None) {
            ::MessageBeep(MB_ICONWARNING); // hidden before the copy could be taken
        }
        HandleLive(LiveEvent::Of(LiveEventKind::Hide));
        Surface.Parked();
        Park(window);
        break;
    case ViewActionKind::LeaveSession:
        LeaveSession();
        break;
    case ViewActionKind::End:
        CloseHelpFiles(); // owned by the loupe: closed while it stands
        Dialog::OnCancel();
        break;
    }
}

bool DlgLoupe::Visible() const {
    return ::IsWindowVisible(Hwnd()) != FALSE;
}

// Shown to the user: visible, or hidden only until the window system has carried out the
// hide of a capture. Keys typed in that moment are meant for the loupe.
bool DlgLoupe::Shown() const {
    return Visible() || Surface.CopyPending();
}

void DlgLoupe::OnPaint() {
    // Each paint shows a new capture, so it draws the whole window, not only the part that
    // another window uncovered.
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Hwnd(), &ps);
    RECT before{};
    ::GetWindowRect(Hwnd(), &before);
    Handle(ViewEvent::Of(ViewEventKind::PaintBegin));
    const bool shown = CaptureForPaint();
    Handle(ViewEvent::Of(ViewEventKind::PaintEnd));
    // A hide given up on shows the window again with its old picture, to be painted afresh.
    const bool givenUp = !shown && !Surface.CopyPending();
    if (shown) {
        Draw(dc, before);
        FinishProof();
        KeepLiveTicks(); // at the rate of the view now shown
    } else if (!givenUp) {
        // Hidden until a copy holds none of the loupe: the message loop runs meanwhile.
        ::SetTimer(Hwnd(), CopyRetryTimer, ProbeRetryMs, nullptr);
    }
    // Showing the window again after the capture invalidates all of it, though the paint
    // has just drawn all of it: without this each paint would be followed by another,
    // without end, and each hides the loupe for a moment.
    ::ValidateRect(Hwnd(), nullptr);
    if (givenUp) {
        ::InvalidateRect(Hwnd(), nullptr, FALSE);
    }
    Handle(ViewEvent::Of(ViewEventKind::Painted));
    ::EndPaint(Hwnd(), &ps);
    CopyWhenShown();
    if (TellHotKeysLost) {
        TellHotKeysLost = false; // once: the first paint has shown the loupe, or hidden it
        ::PostMessageW(Hwnd(), WM_HOTKEYSLOST, 0, 0);
    }
}

// The tray menu still does what the keys would have done.
void DlgLoupe::OnHotKeysLost() {
    const std::u16string text =
        HotKeysLostText(Settings.Language_id, Settings.ShowKey, Settings.HideKey);
    if (!text.empty()) {
        fw::ShowMessage(fw::Wide(text.c_str()));
    }
}

void DlgLoupe::Draw(HDC dc, const RECT& before) {
    Surface.Draw(Hwnd(), dc, before, View.Enlarging(), Settings.Invert != 0,
                 Settings.PixelGrid != 0);
}

// Drawn outside a paint, once a copy that waited for the hide holds none of the loupe.
void DlgLoupe::DrawShown() {
    ::KillTimer(Hwnd(), CopyRetryTimer);
    RECT now{};
    ::GetWindowRect(Hwnd(), &now);
    const fw::WindowDc dc(Hwnd(), ::GetDC(Hwnd()));
    Draw(dc.Get(), now);
    ::ValidateRect(Hwnd(), nullptr); // the show asked for a paint that would hide it again
    CopyWhenShown();
}

// The window shows the picture of its last paint, where it stands: no paint is due, and no
// capture waits for the window system to carry out a hide.
bool DlgLoupe::ShowsItsPicture() const {
    return Visible() && !Surface.CopyPending() && !::GetUpdateRect(Hwnd(), nullptr, FALSE);
}

// Called where a paint has shown the loupe. The copy waits for the message loop: it may
// open a dialog, and this may be the middle of another event's actions.
void DlgLoupe::CopyWhenShown() {
    if (CopyDue != DueCopy::None && ShowsItsPicture()) {
        ::PostMessageW(Hwnd(), WM_COPYDUE, 0, 0);
    }
}

void DlgLoupe::OnCopyDue() {
    if (CopyDue == DueCopy::None || !ShowsItsPicture() || View.Ending()) {
        return; // taken already, or shown again by a later paint, which posts again
    }
    Surface.WaitUntilShown();
    switch (std::exchange(CopyDue, DueCopy::None)) {
    case DueCopy::Clipboard:
        Copy();
        break;
    case DueCopy::Picture:
        // A modal window opened meanwhile: the Save As dialog would open over it.
        if (::IsWindowEnabled(Hwnd())) {
            TakePicture();
        }
        break;
    case DueCopy::None:
        break;
    }
}

void DlgLoupe::OnTimer(UINT_PTR id) {
    if (id == LiveTimer) {
        OnLiveTick();
        return;
    }
    if (id != CopyRetryTimer) {
        return;
    }
    if (Surface.CopyAgain(Hwnd(), 0)) {
        DrawShown();
    } else if (!Surface.CopyPending()) {
        ::KillTimer(Hwnd(), CopyRetryTimer); // dropped: a paint afresh is due
    }
}

// A paint still due is carried out now, and the screen shows it, so that a copy of the
// screen taken next holds the window as it now stands. A capture that waits for a late hide
// waits here, for a while; a copy asked for after it waits for the show beyond that.
void DlgLoupe::PaintDue() {
    ::UpdateWindow(Hwnd());
    if (Surface.CopyPending() && Surface.CopyAgain(Hwnd(), DuePaintWaitMs)) {
        DrawShown();
    }
    Surface.WaitUntilShown();
}

void DlgLoupe::OnMouseMove(Point point) {
    // Measured from where the loupe is to be, which the next paint moves the window to: a
    // move that arrives before that paint (after an arrow key, say) is not counted twice.
    POINT origin{0, 0};
    ::ClientToScreen(Hwnd(), &origin);
    const LoupeGeometry& g = Surface.Geometry();
    const Point corner{g.LoupeLeft, g.LoupeTop};
    const Point inLoupe{point.X + origin.x - corner.X, point.Y + origin.y - corner.Y};
    Handle(ViewEvent::Moved(inLoupe, corner, {g.LoupeCx, g.LoupeCy}));
}

void DlgLoupe::OnLButtonDown() {
    Handle(ViewEvent::Of(ViewEventKind::Press));
}

void DlgLoupe::OnLButtonUp() {
    Handle(ViewEvent::Of(ViewEventKind::Release));
}

// The loupe's own capture of the mouse moving between its hide and show is no loss.
void DlgLoupe::OnCaptureChanged(HWND newOwner) {
    if (newOwner != Hwnd()) {
        Handle(ViewEvent::Of(ViewEventKind::CaptureLost));
    }
}

// The loupe's own cursors over its window only. The window class is the one every dialog
// shares, so its cursor stays the arrow.
BOOL DlgLoupe::OnSetCursor(HWND window, UINT hitTest) {
    if (window != Hwnd() || hitTest != HTCLIENT) {
        return FALSE;
    }
    ::SetCursor(CursorOfView());
    return TRUE;
}

HCURSOR DlgLoupe::CursorOfView() const {
    return View.Enlarging() ? PressCursor : IdleCursor;
}

void DlgLoupe::OnKeyDown(UINT key, LPARAM flags) {
    const KeyModifiers held{::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0};
    const KeyModifiers modifiers = ModifiersForKeyDown(flags, held);
    const bool repeat = (flags & (LPARAM{1} << 30)) != 0; // the key was already down
    const KeyDecision d = DecideKeyDown(static_cast<int32_t>(key), Settings.ShowKey,
                                        Settings.HideKey, HotKeys.ShowPending(), modifiers, repeat);
    if (d.Action == KeyAction::Show) {
        HotKeys.ClearShowPending();
    }
    const bool enabled = ::IsWindowEnabled(Hwnd()) != FALSE;
    if (const auto event = ViewEventForKey(d, Shown(), enabled, Surface.Zoom())) {
        Handle(*event);
    }
}

// The dialog manager would make Enter the OK command and the arrows a move between controls;
// the loupe has no controls and wants those keys itself.
LRESULT DlgLoupe::OnGetDlgCode(const MSG* message) const {
    const bool wanted = message && message->message == WM_KEYDOWN &&
                        LoupeWantsDialogKey(static_cast<int32_t>(message->wParam));
    return wanted ? DLGC_WANTMESSAGE : 0;
}

void DlgLoupe::OnMouseWheel(int delta) {
    Handle(ViewEvent::WheelTurned(delta, Surface.Zoom()));
}

// Stored for the file and the next show; the view shown goes on from its own zoom.
void DlgLoupe::SetZoom(float zoom) {
    Settings.Loupe_Zoom = zoom;
    Surface.Rezoom(zoom);
}

// The arrows move the loupe by whole pixels, within the monitors, and the pointer with its
// centre, so the next mouse move does not pull it back.
void DlgLoupe::MoveBy(Point step) {
    if (const auto centre = Surface.MoveCentreBy(step)) {
        ::SetCursorPos(centre->X, centre->Y);
        ::InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

void DlgLoupe::OnEndSession(bool ending) {
    if (ending) {
        Handle(ViewEvent::Of(ViewEventKind::SessionEnding));
    }
}

// Windows may end the process as soon as the session's end is answered.
void DlgLoupe::LeaveSession() {
    Tray.Remove();
    EndNestedRuns(Hwnd());
}

void DlgLoupe::ShowLoupe() {
    Surface.ShowAt(Hwnd(), CursorPosition(), Settings);
    HandleLive(LiveEvent::Of(LiveEventKind::Show));
}
