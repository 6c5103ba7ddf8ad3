#include "window/dlg_loupe.h"

#include "desktop/hide_switch.h"
#include "desktop/monitors.h"
#include "desktop/picture_save.h"
#include "desktop/session_end.h"
#include "desktop/single_instance.h"
#include "dialogs/dlg_about.h"
#include "dialogs/dlg_options.h"
#include "dialogs/help_file.h"
#include "framework/application.h"
#include "loupe/behaviour.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "text/string_tables.h"
#include "tray/menu_commands.h"
#include "tray/tray_menu.h"

#include <windowsx.h>

namespace {

HINSTANCE Instance() {
    return fw::Application::Current().Instance();
}

Point CursorPosition() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

// The keys that are events of their own; the arrows and + and - carry more.
ViewEventKind ViewEventOf(KeyAction action) {
    switch (action) {
    case KeyAction::Hide: return ViewEventKind::Hide;
    case KeyAction::Copy: return ViewEventKind::Copy;
    case KeyAction::Save: return ViewEventKind::Save;
    case KeyAction::ToggleInvert: return ViewEventKind::ToggleInvert;
    case KeyAction::ToggleEnlarged: return ViewEventKind::ToggleEnlarged;
    case KeyAction::Show:
    default: return ViewEventKind::Show;
    }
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

    Geometry = ComputeGeometry(CursorPosition(), Settings.Length, Settings.Width,
                               Settings.Loupe_Zoom);
    Painter.Create(Geometry, Settings);
    Park(window);
    ShapeWindow(window, Geometry, Settings.Loupe_Form);

    Tray.Add(window, GetText(0));
    MarkLoupeWindow(window);
    HotKeys.Start(window, Settings.ShowKey, Settings.HideKey);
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
    case WM_PAINT: OnPaint(); return true;
    case WM_QUERYDRAGICON: result = reinterpret_cast<LRESULT>(AppIcon); return true;
    case WM_ERASEBKGND: result = TRUE; return true; // every paint covers the whole window
    case WM_MOUSEMOVE: OnMouseMove(point); return false;
    case WM_LBUTTONDOWN: Handle(ViewEvent::Of(ViewEventKind::Press)); return false;
    case WM_LBUTTONUP: Handle(ViewEvent::Of(ViewEventKind::Release)); return false;
    case WM_CAPTURECHANGED: OnCaptureChanged(reinterpret_cast<HWND>(lParam)); return true;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), lParam); return false;
    case WM_GETDLGCODE: result = OnGetDlgCode(reinterpret_cast<const MSG*>(lParam)); return true;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam));
        return true;
    case WM_SETCURSOR:
        result = OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam));
        return result != FALSE;
    case WM_TRAYNOTIFY: OnTrayNotify(wParam, lParam); return true;
    case WM_QUERYENDSESSION: result = OnQueryEndSession(); return true;
    case WM_ENDSESSION: OnEndSession(wParam != FALSE); return true;
    case WM_DESTROY: OnDestroy(); return false;
    default: return false;
    }
}

bool DlgLoupe::OnCommand(WORD id, WORD code, HWND control) {
    switch (id) {
    case ID_MENU_EXIT: OnMenuExit(); return true;
    case ID_MENU_SHOW: Handle(ViewEvent::Of(ViewEventKind::Show)); return true;
    case ID_MENU_OPTIONS: OnMenuOptions(); return true;
    case ID_MENU_HELP: OnMenuHelp(); return true;
    case ID_MENU_ABOUT: OnMenuAbout(); return true;
    default: return Dialog::OnCommand(id, code, control);
    }
}

void DlgLoupe::Handle(const ViewEvent& event) {
    for (const ViewAction& action : View.On(event)) {
        Carry(action);
    }
}

void DlgLoupe::Carry(const ViewAction& action) {
    HWND window = Hwnd();
    switch (action.Kind) {
    case ViewActionKind::TakeMouse: ::SetCapture(window); break;
    case ViewActionKind::LetGoOfMouse:
        if (::GetCapture() == window) {
            ::ReleaseCapture();
        }
        break;
    case ViewActionKind::UpdateCursor: ::SetCursor(CursorOfView()); break;
    case ViewActionKind::Repaint: ::InvalidateRect(window, nullptr, FALSE); break;
    case ViewActionKind::SaveSettings: SaveSettings(); break; // reports a failure itself
    case ViewActionKind::SetZoom: SetZoom(action.Zoom); break;
    // A hand-edited value other than 0 counts as on.
    case ViewActionKind::ToggleInvert: Settings.Invert = Settings.Invert ? 0 : 1; break;
    case ViewActionKind::MoveTo: MoveTo(action.At); break;
    case ViewActionKind::MoveBy: MoveBy(action.At); break;
    case ViewActionKind::Copy: Copy(); break;
    case ViewActionKind::TakePicture: TakePicture(); break;
    case ViewActionKind::PaintDue: ::UpdateWindow(window); break;
    case ViewActionKind::AskWhereToSave: AskWhereToSave(); break;
    case ViewActionKind::ShowAtPointer: ShowAtPointer(); break;
    case ViewActionKind::Park: Park(window); break;
    case ViewActionKind::LeaveSession: LeaveSession(); break;
    case ViewActionKind::End: Dialog::OnCancel(); break;
    }
}

bool DlgLoupe::Visible() const {
    return ::IsWindowVisible(Hwnd()) != FALSE;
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
    Painter.CaptureBeneath(Hwnd(), Geometry);
    Handle(ViewEvent::Of(ViewEventKind::PaintEnd));
    Painter.Draw(Hwnd(), dc, before, Geometry, View.Enlarged(), Settings);
    // Showing the window again after the capture invalidates all of it, though the paint
    // has just drawn all of it: without this each paint would be followed by another,
    // without end, and each hides the loupe for a moment.
    ::ValidateRect(Hwnd(), nullptr);
    Handle(ViewEvent::Of(ViewEventKind::Painted));
    ::EndPaint(Hwnd(), &ps);
}

void DlgLoupe::OnMouseMove(Point point) {
    // Measured from where the loupe is to be, which the next paint moves the window to: a
    // move that arrives before that paint (after an arrow key, say) is not counted twice.
    POINT origin{0, 0};
    ::ClientToScreen(Hwnd(), &origin);
    const Point corner{Geometry.LoupeLeft, Geometry.LoupeTop};
    const Point inLoupe{point.X + origin.x - corner.X, point.Y + origin.y - corner.Y};
    Handle(ViewEvent::Moved(inLoupe, corner, {Geometry.LoupeCx, Geometry.LoupeCy}));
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
    return View.Enlarged() ? PressCursor : IdleCursor;
}

void DlgLoupe::OnKeyDown(UINT key, LPARAM flags) {
    const KeyModifiers modifiers{::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0};
    const bool repeat = (flags & (LPARAM{1} << 30)) != 0; // the key was already down
    const KeyDecision d = DecideKeyDown(static_cast<int32_t>(key), Settings.ShowKey,
                                        Settings.HideKey, HotKeys.ShowPending(), modifiers,
                                        repeat);
    switch (d.Action) {
    case KeyAction::None: return;
    case KeyAction::Move: Handle(ViewEvent::Arrow(d.Step, Visible())); return;
    case KeyAction::ZoomIn: Handle(ViewEvent::ZoomKey(1, Settings.Loupe_Zoom)); return;
    case KeyAction::ZoomOut: Handle(ViewEvent::ZoomKey(-1, Settings.Loupe_Zoom)); return;
    case KeyAction::Show: HotKeys.ClearShowPending(); break;
    default: break;
    }
    Handle(ViewEvent::Key(ViewEventOf(d.Action), Visible(), ::IsWindowEnabled(Hwnd()) != FALSE));
}

// The dialog manager would make Enter the OK command and the arrows a move between controls;
// the loupe has no controls and wants those keys itself.
LRESULT DlgLoupe::OnGetDlgCode(const MSG* message) const {
    const bool wanted = message && message->message == WM_KEYDOWN &&
                        LoupeWantsDialogKey(static_cast<int32_t>(message->wParam));
    return wanted ? DLGC_WANTMESSAGE : 0;
}

void DlgLoupe::OnMouseWheel(int delta, int keys) {
    Handle(ViewEvent::WheelTurned(delta, (keys & MK_LBUTTON) != 0, Settings.Loupe_Zoom));
}

// The loupe stays where it stands; only the source area and its marks follow the zoom.
void DlgLoupe::SetZoom(float zoom) {
    Settings.Loupe_Zoom = zoom;
    const Point corner{Geometry.LoupeLeft, Geometry.LoupeTop};
    Geometry = ComputeGeometry(Point{}, Settings.Length, Settings.Width, zoom);
    Geometry.LoupeLeft = corner.X;
    Geometry.LoupeTop = corner.Y;
    Painter.Rezoom(Geometry, zoom);
}

void DlgLoupe::MoveTo(Point corner) {
    Geometry.LoupeLeft = corner.X;
    Geometry.LoupeTop = corner.Y;
}

// The arrows move the loupe by whole pixels, within the monitors, and the pointer with its
// centre, so the next mouse move does not pull it back.
void DlgLoupe::MoveBy(Point step) {
    const Point half{Geometry.LoupeCx / 2, Geometry.LoupeCy / 2};
    const Point centre{Geometry.LoupeLeft + half.X, Geometry.LoupeTop + half.Y};
    const Point to = ArrowTarget(centre, step);
    if (to == centre) {
        return;
    }
    MoveTo({to.X - half.X, to.Y - half.Y});
    ::SetCursorPos(to.X, to.Y);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

// What the loupe shows at this moment, cut to its rectangle, onto the clipboard.
void DlgLoupe::Copy() {
    if (!CopyScreenToClipboard(Hwnd(), ScreenRect(Geometry))) {
        ::MessageBeep(MB_ICONWARNING); // the user hears that nothing was copied
    }
}

// Ctrl + S: what Ctrl + C would copy, taken at once, before the dialog covers any of it.
void DlgLoupe::TakePicture() {
    Picture = CaptureScreenPicture(ScreenRect(Geometry));
    if (!Picture) {
        ::MessageBeep(MB_ICONWARNING); // the user hears that nothing was taken
        return;
    }
    Handle(ViewEvent::Of(ViewEventKind::PictureTaken));
}

void DlgLoupe::AskWhereToSave() {
    if (Picture) {
        SavePictureAs(Hwnd(), *Picture);
        Picture.reset();
    }
}

void DlgLoupe::OnTrayNotify(WPARAM id, LPARAM mouseMessage) {
    if (mouseMessage == WM_RBUTTONDOWN && id == TRAY_ICON_ID) {
        ShowTrayMenu();
    }
}

// The session may end, or an installer may close the program: there is nothing to save.
BOOL DlgLoupe::OnQueryEndSession() {
    return TRUE;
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

void DlgLoupe::OnDestroy() {
    UnmarkLoupeWindow(Hwnd());
}

void DlgLoupe::OnMenuExit() {
    ::PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

void DlgLoupe::ShowAtPointer() {
    Geometry = ComputeGeometry(CursorPosition(), Settings.Length, Settings.Width,
                               Settings.Loupe_Zoom);
    Painter.Prepare(Geometry, Settings);
    ShapeWindow(Hwnd(), Geometry, Settings.Loupe_Form);
    ::ShowWindow(Hwnd(), SW_SHOWNORMAL);
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

// The click that opens the menu also activates the notification area, and on some systems
// that focus change reaches the program only after the menu has opened, which then closes
// at once. A menu that closed by itself (no button or key reached it, no other program came
// to the front) opens once more, unless the session is ending.
void DlgLoupe::ShowTrayMenu() {
    if (TrackLoupeMenu(Hwnd()) && !NestedRunsEnded()) {
        TrackLoupeMenu(Hwnd());
    }
}

void DlgLoupe::OnMenuOptions() {
    DlgOptions options;
    options.DoModal();
    HotKeys.SetKeys(Settings.ShowKey, Settings.HideKey);
}

void DlgLoupe::OnMenuAbout() {
    DlgAbout about;
    about.DoModal();
}

void DlgLoupe::OnMenuHelp() {
    OpenHelpFile();
}
