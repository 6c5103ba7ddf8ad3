#include "window/dlg_loupe.h"

#include "desktop/hide_switch.h"
#include "desktop/single_instance.h"
#include "settings/settings.h"
#include "framework/application.h"
#include "framework/geometry.h"
#include "framework/wide.h"
#include "loupe/behaviour.h"
#include "desktop/picture_save.h"
#include "desktop/screen_copy.h"
#include "desktop/session_end.h"
#include "res/resource.h"
#include "text/string_tables.h"
#include "dialogs/dlg_about.h"
#include "dialogs/dlg_options.h"
#include "dialogs/help_file.h"
#include "tray/menu_commands.h"
#include "tray/tray_menu.h"
#include "tray/tray_icon.h"

#include <windowsx.h>

HWND LoupeHwnd = nullptr;

namespace {

HINSTANCE Instance() {
    return fw::Application::Current().Instance();
}

Point CursorPosition() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

// The monitor nearest to point, in screen coordinates.
Rect NearestMonitor(Point point) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(::MonitorFromPoint({point.X, point.Y}, MONITOR_DEFAULTTONEAREST),
                           &info)) {
        return VirtualScreen();
    }
    const RECT& r = info.rcMonitor;
    return {r.left, r.top, r.right, r.bottom};
}

// Hidden, one pixel in size at (1, 1) and no longer topmost.
void Park(HWND window) {
    ::SetWindowPos(window, HWND_NOTOPMOST, 1, 1, 1, 1, SWP_HIDEWINDOW);
}

} // namespace

DlgLoupe::DlgLoupe() : Dialog(IDD_LOUPE) {
    AppIcon = ::LoadIconW(Instance(), MAKEINTRESOURCEW(IDI_APP));
}

DlgLoupe::~DlgLoupe() {
    Canvas.ReleaseSurfaces();
    ScreenDC.Reset();
    RemoveTrayIcon(LoupeHwnd, TRAY_ICON_ID);
    // The regions, brushes and the reference DC go with the members.
}

BOOL DlgLoupe::OnInitDialog() {
    Dialog::OnInitDialog();
    HWND window = Hwnd();
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(AppIcon));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(AppIcon));

    LoadSettings();
    const Point cursor = CursorPosition();

    IdleCursor = ::LoadCursorW(Instance(), MAKEINTRESOURCEW(IDC_CURSOR_IDLE));
    PressCursor = ::LoadCursorW(Instance(), MAKEINTRESOURCEW(IDC_CURSOR_PRESS));
    ::SetCursor(PressCursor);
    if (!PressCursor) {
        fw::ShowMessage(L"Bad cursor!");
    }

    LoupeBlend.SourceConstantAlpha = static_cast<BYTE>(Settings.Opacity);
    Enlarging = 0;
    ZoomLabelText = ZoomLabel(Settings.Loupe_Zoom);

    ComputeGeometry(cursor);
    MakeFrameRegions();

    HWND desktop = ::GetDesktopWindow();
    ScreenDC = fw::WindowDc(desktop, ::GetWindowDC(desktop));
    Canvas.CreatePixelSurfaces();
    MakePixelBuffers();

    Park(window);
    MakeWindowRegion();

    ReferenceDC = fw::WindowDc(desktop, ::GetDC(desktop));
    Canvas.CreateCaptureSurface(ReferenceDC.Get());
    MakeCaptureBitmap();

    // The tray shows a small icon: load the picture made for that size.
    TrayIconHandle = LoadTrayPicture();
    if (!TrayIconHandle) {
        fw::ShowMessage(L"Cannot load icon!");
    }
    TrayTip = GetText(0); // kept for adding the icon again after the shell restarts
    ListenForTaskbarCreated(window);
    if (!AddTrayIcon(window, TRAY_ICON_ID, std::exchange(TrayIconHandle, nullptr),
                     TrayTip.c_str())) {
        fw::ShowMessage(L"Can't add icon to taskbar notifcation area!");
    }
    LoupeHwnd = window;
    MarkLoupeWindow(window);
    HotKeys.Start(window, Settings.ShowKey, Settings.HideKey);

    Canvas.CreateBrushes();

    StartHidden = StartedWithHideSwitch();
    SmoothProc = smoothing::ChooseSmoothing(Settings.AntiAlias);
    ::InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

void DlgLoupe::OnCancel() {
    Dialog::OnCancel();
}

bool DlgLoupe::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Registered messages have no fixed numbers to switch on; all lie at 0xC000 and above.
    if (message >= 0xC000) {
        if (message == ShowLoupeRequest()) {
            OnShowRequest();
        } else if (message == TaskbarCreatedMessage()) {
            OnTaskbarCreated();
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
        result = TRUE; // never erased: every paint covers the whole window
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return false;
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        return false;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return false;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        result = 0;
        return true;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), lParam);
        return false;
    case WM_GETDLGCODE:
        result = OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
        return true;
    case WM_MOUSEWHEEL:
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam));
        result = 0;
        return true;
    case WM_SETCURSOR:
        result = OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam));
        return result != FALSE;
    case WM_TRAYNOTIFY:
        OnTrayNotify(wParam, lParam);
        result = 0;
        return true;
    case WM_QUERYENDSESSION:
        result = OnQueryEndSession();
        return true;
    case WM_ENDSESSION:
        OnEndSession(wParam != FALSE);
        result = 0;
        return true;
    case WM_DESTROY:
        OnDestroy();
        return false;
    default:
        return false;
    }
}

bool DlgLoupe::OnCommand(WORD id, WORD code, HWND control) {
    switch (id) {
    case ID_MENU_EXIT:
        OnMenuExit();
        return true;
    case ID_MENU_SHOW:
        OnMenuShow();
        return true;
    case ID_MENU_OPTIONS:
        OnMenuOptions();
        return true;
    case ID_MENU_HELP:
        OnMenuHelp();
        return true;
    case ID_MENU_ABOUT:
        OnMenuAbout();
        return true;
    default:
        return Dialog::OnCommand(id, code, control);
    }
}

void DlgLoupe::OnPaint() {
    // Each paint shows a new capture, so it draws the whole window, not only the part that
    // another window uncovered.
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Hwnd(), &ps);
    PaintLoupe(dc);
    // Showing the window again after the capture invalidates all of it, though the paint
    // has just drawn all of it: without this each paint would be followed by another,
    // without end, and each hides the loupe for a moment.
    ::ValidateRect(Hwnd(), nullptr);
    if (StartHidden) {
        StartHidden = false;
        Park(Hwnd());
    }
    ::EndPaint(Hwnd(), &ps);
}

void DlgLoupe::OnMouseMove(Point point) {
    // Measured from where the loupe is to be, which the next paint moves the window to: a
    // move that arrives before that paint (after an arrow key, say) is not counted twice.
    POINT origin{0, 0};
    ::ClientToScreen(Hwnd(), &origin);
    const Point inLoupe{point.X + origin.x - Geometry.LoupeLeft,
                        point.Y + origin.y - Geometry.LoupeTop};
    const auto to = DragTo({Geometry.LoupeLeft, Geometry.LoupeTop}, inLoupe, Geometry.LoupeCx,
                           Geometry.LoupeCy, MouseHeld);
    if (to) {
        Geometry.LoupeLeft = to->X;
        Geometry.LoupeTop = to->Y;
        ::InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

// The press holds the mouse until its release, so a release that ends beyond the loupe, or
// while the paint has the window hidden for a moment, still reaches it.
void DlgLoupe::OnLButtonDown() {
    Enlarging = 1;
    MouseHeld = true;
    ::SetCapture(Hwnd());
    ::SetCursor(CursorOfView());
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

void DlgLoupe::OnLButtonUp() {
    LetGoOfMouse();
    EndPress();
}

// Something else took the mouse (a menu, Alt + Tab, another program's capture): the press is
// over as if released. The loupe's own hide for its capture is not such a loss.
void DlgLoupe::OnCaptureChanged(HWND newOwner) {
    if (newOwner == Hwnd() || !MouseHeld) {
        return;
    }
    if (RepaintHiding) {
        CaptureLostInRepaint = true;
        return;
    }
    MouseHeld = false;
    EndPress();
}

void DlgLoupe::LetGoOfMouse() {
    MouseHeld = false; // first: the capture's change that follows ends nothing
    if (::GetCapture() == Hwnd()) {
        ::ReleaseCapture();
    }
}

void DlgLoupe::EndPress() {
    Enlarging = 0;
    KeyEnlarged = false;
    WheelRemainder = 0;
    if (std::exchange(ZoomChanged, false)) {
        SaveSettings(); // the options dialog and the next start show the zoom the wheel set
    }
    ::SetCursor(CursorOfView());
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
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
    return Enlarging ? PressCursor : IdleCursor;
}

void DlgLoupe::OnKeyDown(UINT key, LPARAM flags) {
    const KeyModifiers modifiers{::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_SHIFT) < 0};
    const bool repeat = (flags & (LPARAM{1} << 30)) != 0; // the key was already down
    const KeyDecision decision =
        DecideKeyDown(static_cast<int32_t>(key), Settings.ShowKey, Settings.HideKey,
                      HotKeys.ShowPending(), modifiers, repeat);
    switch (decision.Action) {
    case KeyAction::Show:
        ShowLoupe();
        HotKeys.ClearShowPending();
        break;
    case KeyAction::Hide:
        HideLoupe();
        break;
    case KeyAction::Copy:
        CopyView();
        break;
    case KeyAction::Save:
        SaveView();
        break;
    case KeyAction::ToggleInvert:
        ToggleInvert();
        break;
    case KeyAction::ToggleEnlarged:
        ToggleEnlarged();
        break;
    case KeyAction::Move:
        MoveByKey(decision.Step);
        break;
    case KeyAction::ZoomIn:
        ZoomByKey(1);
        break;
    case KeyAction::ZoomOut:
        ZoomByKey(-1);
        break;
    case KeyAction::None:
        break;
    }
}

// The dialog manager would make Enter the OK command and the arrows a move between controls;
// the loupe has no controls and wants those keys itself.
LRESULT DlgLoupe::OnGetDlgCode(const MSG* message) const {
    const bool wanted = message && message->message == WM_KEYDOWN &&
                        LoupeWantsDialogKey(static_cast<int32_t>(message->wParam));
    return wanted ? DLGC_WANTMESSAGE : 0;
}

// Space and Enter: the enlarged view without holding the button, until the next of them, a
// click on the loupe or a hide. While the button holds the view, its release ends it.
void DlgLoupe::ToggleEnlarged() {
    if (MouseHeld || !::IsWindowVisible(Hwnd())) {
        return;
    }
    if (Enlarging) {
        EndPress();
        return;
    }
    Enlarging = 1;
    KeyEnlarged = true;
    ::SetCursor(CursorOfView());
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

// The arrows move the loupe by whole pixels, within the monitors, and the pointer with its
// centre, so the next mouse move does not pull it back.
void DlgLoupe::MoveByKey(Point step) {
    if (!::IsWindowVisible(Hwnd())) {
        return;
    }
    const Point half{Geometry.LoupeCx / 2, Geometry.LoupeCy / 2};
    const Point centre{Geometry.LoupeLeft + half.X, Geometry.LoupeTop + half.Y};
    const Point inScreen = StepCentre(centre, step, VirtualScreen());
    // Not into a part of the virtual screen that no monitor shows: the pointer cannot go there.
    const Point to = StepCentre(inScreen, {}, NearestMonitor(inScreen));
    if (to == centre) {
        return;
    }
    Geometry.LoupeLeft = to.X - half.X;
    Geometry.LoupeTop = to.Y - half.Y;
    ::SetCursorPos(to.X, to.Y);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

// + and - zoom the enlarged view as a wheel notch does.
void DlgLoupe::ZoomByKey(int notches) {
    if (Enlarging) {
        ZoomBy(notches);
    }
}

// The wheel zooms the enlarged view while the left button or a key holds it; otherwise it
// does nothing.
void DlgLoupe::OnMouseWheel(int delta, int keys) {
    if (Enlarging == 0 || ((keys & MK_LBUTTON) == 0 && !KeyEnlarged)) {
        return;
    }
    const WheelTurn turn = TakeWheelNotches(WheelRemainder, delta);
    WheelRemainder = turn.Remainder;
    ZoomBy(turn.Notches);
}

// The zoom is saved when the enlarged view ends.
void DlgLoupe::ZoomBy(int notches) {
    const float zoom = ZoomAfterNotches(Settings.Loupe_Zoom, notches);
    if (zoom == Settings.Loupe_Zoom) {
        return;
    }
    Settings.Loupe_Zoom = zoom;
    ZoomChanged = true;
    ZoomLabelText = ZoomLabel(zoom);
    // The loupe stays where it stands; only the source area and its marks follow the zoom.
    const Point placement{Geometry.LoupeLeft, Geometry.LoupeTop};
    ComputeGeometry(Point{});
    Geometry.LoupeLeft = placement.X;
    Geometry.LoupeTop = placement.Y;
    MakeFrameRegions();
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

// Ctrl + I: inverted colours of the enlarged view, kept across starts. Saved at once: the
// key has no dialog to confirm it, and the program saves nothing at its end.
void DlgLoupe::ToggleInvert() {
    if (!::IsWindowVisible(Hwnd())) {
        return;
    }
    Settings.Invert = Settings.Invert ? 0 : 1; // a hand-edited value other than 0 counts as on
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    SaveSettings(); // reports a failure itself; the view stays as toggled for this run
}

// Ctrl + S: what Ctrl + C would copy, saved as a PNG file the user names. The picture is
// taken at once, before the dialog covers any of it.
void DlgLoupe::SaveView() {
    // A disabled loupe owns a modal window already, perhaps this very dialog, and a hot
    // key's posted key-down may still reach it.
    if (!::IsWindowVisible(Hwnd()) || !::IsWindowEnabled(Hwnd())) {
        return;
    }
    const std::optional<ScreenPicture> picture = CaptureScreenPicture(ScreenRect(Geometry));
    if (!picture) {
        ::MessageBeep(MB_ICONWARNING); // the user hears that nothing was taken
        return;
    }
    // The dialog takes the mouse: a press on the loupe ends here as its release would.
    if (MouseHeld) {
        LetGoOfMouse();
        EndPress();
    }
    // A paint still due is done before the dialog opens: one in the dialog's first moments
    // shows the loupe again and takes the keyboard from the dialog (as seen under Wine).
    ::UpdateWindow(Hwnd());
    SavePictureAs(Hwnd(), *picture);
}

// What the loupe shows at this moment, cut to its rectangle, onto the clipboard.
void DlgLoupe::CopyView() {
    if (!::IsWindowVisible(Hwnd())) {
        return;
    }
    if (!CopyScreenToClipboard(Hwnd(), ScreenRect(Geometry))) {
        ::MessageBeep(MB_ICONWARNING); // the user hears that nothing was copied
    }
}

void DlgLoupe::OnTrayNotify(WPARAM id, LPARAM mouseMessage) {
    if (mouseMessage == WM_RBUTTONDOWN && id == TRAY_ICON_ID) {
        ShowTrayMenu();
    }
}

// Another start of the program asks for the loupe, as the Show command does.
void DlgLoupe::OnShowRequest() {
    ShowLoupe();
}

// The shell made a new notification area, empty: add the icon as it was at start.
void DlgLoupe::OnTaskbarCreated() {
    AddTrayIcon(Hwnd(), TRAY_ICON_ID, LoadTrayPicture(), TrayTip.c_str());
}

// The session may end, or an installer may close the program: there is nothing to save.
BOOL DlgLoupe::OnQueryEndSession() {
    return TRUE;
}

// Windows may end the process as soon as this returns, so the icon goes at once; then the
// program ends as Exit ends it, saving nothing, not even a zoom the wheel set just now.
void DlgLoupe::OnEndSession(bool ending) {
    if (!ending) {
        return;
    }
    RemoveTrayIcon(Hwnd(), TRAY_ICON_ID);
    ZoomChanged = false;
    EndNestedRuns(Hwnd());
    OnCancel();
}

void DlgLoupe::OnDestroy() {
    UnmarkLoupeWindow(Hwnd());
}

void DlgLoupe::OnMenuExit() {
    ::PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

void DlgLoupe::OnMenuShow() {
    ShowLoupe();
}

void DlgLoupe::ShowLoupe() {
    const Point cursor = CursorPosition();
    ZoomLabelText = ZoomLabel(Settings.Loupe_Zoom);
    LoupeBlend.SourceConstantAlpha = static_cast<BYTE>(Settings.Opacity);
    ComputeGeometry(cursor);
    MakeFrameRegions();
    MakePixelBuffers();
    MakeCaptureBitmap();
    SmoothProc = smoothing::ChooseSmoothing(Settings.AntiAlias);
    MakeWindowRegion();
    ::ShowWindow(Hwnd(), SW_SHOWNORMAL);
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

void DlgLoupe::HideLoupe() {
    // Hidden while the button is held, it stays enlarged for its next show: the release
    // that follows belongs to whatever lies under the mouse then. A view the keys turned on
    // ends with the hide.
    if (KeyEnlarged) {
        EndPress();
    }
    LetGoOfMouse();
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
    Park(Hwnd());
}

void DlgLoupe::ComputeGeometry(Point cursor) {
    Geometry = ::ComputeGeometry(cursor, Settings.Length, Settings.Width, Settings.Loupe_Zoom);
}

void DlgLoupe::MakeFrameRegions() {
    Canvas.MakeFrameRegions(Geometry);
}

void DlgLoupe::MakePixelBuffers() {
    Canvas.MakePixelBuffers(Geometry);
}

void DlgLoupe::MakeCaptureBitmap() {
    Canvas.MakeCaptureBitmap(ReferenceDC.Get(), Geometry);
}

void DlgLoupe::MakeWindowRegion() {
    fw::Region shape;
    // A loupe too large for its pixel surfaces keeps the plain rectangle: an ellipse of
    // 32767 x 32767 pixels is more than some systems can shape a window with.
    const WindowShape form = SurfacesFit(Geometry.LoupeCx, Geometry.LoupeCy)
                                 ? WindowShapeFor(Settings.Loupe_Form)
                                 : WindowShape::Rectangle;
    switch (form) {
    case WindowShape::Ellipse:
        shape.Reset(::CreateEllipticRgn(0, 0, Geometry.LoupeCx, Geometry.LoupeCy));
        break;
    case WindowShape::Heart:
        shape = HeartRegion(Geometry.HeartPoints);
        break;
    case WindowShape::Rectangle:
        shape.Reset(::CreateRectRgn(0, 0, Geometry.LoupeCx, Geometry.LoupeCy));
        break;
    }
    // The old shape goes first: where the window system cannot take the new region (Wine 8
    // with the heart) it would otherwise keep the old one, and a circle grown into a larger
    // heart would show through the old circle only.
    ::SetWindowRgn(Hwnd(), nullptr, FALSE);
    if (shape && ::SetWindowRgn(Hwnd(), shape.Get(), TRUE)) {
        shape.Release(); // the window owns its region from now on
    }
}

void DlgLoupe::PaintLoupe(HDC paintDc) {
    const LoupeGeometry& g = Geometry;
    HWND window = Hwnd();
    RECT before{};
    ::GetWindowRect(window, &before);
    RepaintHiding = true;
    CaptureLostInRepaint = false;
    ::SetWindowPos(window, HWND_BOTTOM, g.LoupeLeft, g.LoupeTop, g.LoupeCx, g.LoupeCy,
                   SWP_HIDEWINDOW);
    // Lets the window system carry the hide out before the capture; it returns at once and
    // dispatches nothing.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    ::SetFocus(window);
    HDC capture = Canvas.Capture();
    // Hidden at this moment, so the loupe never captures itself.
    CopyScreenArea(capture, ScreenDC.Get(), ScreenRect(g));
    ::SetWindowPos(window, HWND_TOPMOST, g.LoupeLeft, g.LoupeTop, g.LoupeCx, g.LoupeCy,
                   SWP_SHOWWINDOW);
    RepaintHiding = false;
    if (CaptureLostInRepaint && MouseHeld) {
        // Wine keeps a hidden window's capture; a system that lets go of it gets it back.
        ::SetCapture(window);
    }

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
    if (Enlarging == 0) {
        PaintPlainView();
        ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, capture, 0, 0, SRCCOPY);
    } else {
        // The blend mixes the enlarged picture with what the window holds: the screen
        // beneath, so a partial opacity lets the screen show through.
        ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, capture, 0, 0, SRCCOPY);
        PaintEnlargedView(paintDc);
    }
}

void DlgLoupe::PaintPlainView() {
    Canvas.DrawPlainMark(Geometry, Settings.Loupe_Form);
}

void DlgLoupe::PaintEnlargedView(HDC paintDc) {
    Canvas.PaintEnlarged(paintDc, Geometry, Settings.Loupe_Form, SmoothProc, Settings.Invert != 0,
                         ZoomLabelText, LoupeBlend);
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
