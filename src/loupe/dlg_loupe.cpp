#include "loupe/dlg_loupe.h"

#include "app/hide_switch.h"
#include "app/settings.h"
#include "framework/application.h"
#include "framework/geometry.h"
#include "framework/wide.h"
#include "loupe/behaviour.h"
#include "loupe/hotkey_hook.h"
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

const POINT* ToPoints(const HeartOutline& outline) {
    static_assert(sizeof(Point) == sizeof(POINT) && alignof(Point) == alignof(POINT));
    return reinterpret_cast<const POINT*>(outline.data());
}

fw::Region HeartRegion(const HeartOutline& outline) {
    return fw::Region(::CreatePolygonRgn(ToPoints(outline), HeartPointCount, WINDING));
}

Point CursorPosition() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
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
    StretchSurface.Destroy();
    SmoothSurface.Destroy();
    StretchBits = SmoothBits = nullptr;
    CaptureSurface.Destroy();
    ScreenDC.Reset();
    RemoveTrayIcon(LoupeHwnd, TRAY_ICON_ID);
    RemoveHotKeyHook();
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
    StretchSurface.Create(nullptr);
    SmoothSurface.Create(nullptr);
    MakePixelBuffers();

    Park(window);
    MakeWindowRegion();

    ReferenceDC = fw::WindowDc(desktop, ::GetDC(desktop));
    CaptureSurface.Create(ReferenceDC.Get());
    MakeCaptureBitmap();

    // The tray shows a small icon: load the picture made for that size.
    TrayIconHandle = static_cast<HICON>(::LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_TRAY),
                                                     IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0));
    if (!TrayIconHandle) {
        fw::ShowMessage(L"Cannot load icon!");
    }
    if (!AddTrayIcon(window, TRAY_ICON_ID, std::exchange(TrayIconHandle, nullptr), GetText(0))) {
        fw::ShowMessage(L"Can't add icon to taskbar notifcation area!");
    }
    LoupeHwnd = window;
    InstallHotKeyHook();

    EdgeBrush.Reset(::CreateSolidBrush(RGB(0, 0, 0)));
    PlainInnerBrush.Reset(::CreateSolidBrush(RGB(0, 0, 0)));
    EnlargedInnerBrush.Reset(::CreateSolidBrush(RGB(255, 255, 255)));

    StartHidden = false;
    CheckHideSwitch(*this);
    SmoothProc = smoothing::ChooseSmoothing(Settings.AntiAlias);
    ::InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

void DlgLoupe::OnCancel() {
    Dialog::OnCancel();
}

bool DlgLoupe::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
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
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return false;
    case WM_SETCURSOR:
        result = OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam));
        return result != FALSE;
    case WM_TRAYNOTIFY:
        OnTrayNotify(wParam, lParam);
        result = 0;
        return true;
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
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Hwnd(), &ps);
    RECT before{};
    ::GetWindowRect(Hwnd(), &before);
    PaintLoupe(dc);
    // Showing the window again invalidates all of it, so the loupe would repaint itself
    // without end. That second paint is needed only when this one could not reach the
    // whole window: its paint DC is clipped to the window as it stood before (1 x 1 at the
    // start, elsewhere after a drag) and to the part that was invalid.
    const RECT placement{Geometry.LoupeLeft, Geometry.LoupeTop,
                         Geometry.LoupeLeft + Geometry.LoupeCx,
                         Geometry.LoupeTop + Geometry.LoupeCy};
    RECT shape{0, 0, Geometry.LoupeCx, Geometry.LoupeCy};
    ::GetWindowRgnBox(Hwnd(), &shape);
    RECT reached{};
    if (::EqualRect(&before, &placement) && ::IntersectRect(&reached, &ps.rcPaint, &shape) &&
        ::EqualRect(&reached, &shape)) {
        ::ValidateRect(Hwnd(), nullptr);
    }
    if (StartHidden) {
        StartHidden = false;
        Park(Hwnd());
    }
    ::EndPaint(Hwnd(), &ps);
}

void DlgLoupe::OnMouseMove(Point point) {
    const auto to =
        DragTo({Geometry.LoupeLeft, Geometry.LoupeTop}, point, Geometry.LoupeCx, Geometry.LoupeCy);
    if (to) {
        Geometry.LoupeLeft = to->X;
        Geometry.LoupeTop = to->Y;
        ::InvalidateRect(Hwnd(), nullptr, FALSE);
    }
}

void DlgLoupe::OnLButtonDown() {
    Enlarging = 1;
    ::SetCursor(CursorOfView());
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

void DlgLoupe::OnLButtonUp() {
    Enlarging = 0;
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

void DlgLoupe::OnKeyDown(UINT key) {
    switch (DecideKeyDown(static_cast<int32_t>(key), Settings.ShowKey, Settings.HideKey,
                          ShowPending == 1)) {
    case KeyAction::Show:
        ShowLoupe();
        ShowPending = 0;
        break;
    case KeyAction::Hide:
        HideLoupe();
        break;
    case KeyAction::None:
        break;
    }
}

void DlgLoupe::OnTrayNotify(WPARAM id, LPARAM mouseMessage) {
    if (mouseMessage == WM_RBUTTONDOWN && id == TRAY_ICON_ID) {
        ShowTrayMenu();
    }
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
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
    Park(Hwnd());
}

void DlgLoupe::ComputeGeometry(Point cursor) {
    Geometry = ::ComputeGeometry(cursor, Settings.Length, Settings.Width, Settings.Loupe_Zoom);
}

void DlgLoupe::MakeFrameRegions() {
    auto ellipse = [](const Rect& r) {
        return fw::Region(::CreateEllipticRgn(r.Left, r.Top, r.Right, r.Bottom));
    };
    OuterEllipseRgn = ellipse(Geometry.OuterRect);
    InnerEllipseRgn = ellipse(Geometry.InnerRect);
    SourceEllipseRgn = ellipse(Geometry.SourceRect);
    SourceInnerEllipseRgn = ellipse(Geometry.SourceInnerRect);
}

// Two 24-bit top-down buffers of the loupe's size. When they cannot be made (or are not
// worth making) the enlarged view goes without them.
void DlgLoupe::MakePixelBuffers() {
    DibInfo.bmiHeader = {};
    DibInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    DibInfo.bmiHeader.biWidth = Geometry.LoupeCx;
    DibInfo.bmiHeader.biHeight = -Geometry.LoupeCy;
    DibInfo.bmiHeader.biPlanes = 1;
    DibInfo.bmiHeader.biBitCount = 24;
    DibInfo.bmiHeader.biCompression = BI_RGB;

    auto make = [this](fw::MemorySurface& surface, uint8_t*& bits) {
        void* pixels = nullptr;
        fw::Bitmap dib;
        if (surface.Get() && SurfacesFit(Geometry.LoupeCx, Geometry.LoupeCy)) {
            dib.Reset(
                ::CreateDIBSection(surface.Get(), &DibInfo, DIB_RGB_COLORS, &pixels, nullptr, 0));
        }
        bits = dib ? static_cast<uint8_t*>(pixels) : nullptr;
        surface.Replace(std::move(dib));
    };
    make(StretchSurface, StretchBits);
    make(SmoothSurface, SmoothBits);
    if (!StretchBits || !SmoothBits) {
        StretchBits = SmoothBits = nullptr;
    }
}

void DlgLoupe::MakeCaptureBitmap() {
    fw::Bitmap bitmap;
    if (SurfacesFit(Geometry.LoupeCx + 1, Geometry.LoupeCy + 1)) {
        bitmap.Reset(::CreateCompatibleBitmap(ReferenceDC.Get(), Geometry.LoupeCx + 1,
                                              Geometry.LoupeCy + 1));
    }
    CaptureSurface.Replace(std::move(bitmap));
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
    ::SetWindowPos(window, HWND_BOTTOM, g.LoupeLeft, g.LoupeTop, g.LoupeCx, g.LoupeCy,
                   SWP_HIDEWINDOW);
    // Lets the window system carry the hide out before the capture; it returns at once and
    // dispatches nothing.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    ::SetFocus(window);
    HDC capture = CaptureSurface.Get();
    ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, capture, 0, 0, SRCCOPY);
    // Hidden at this moment, so the loupe never captures itself.
    ::BitBlt(capture, 0, 0, g.LoupeCx, g.LoupeCy, ScreenDC.Get(), g.LoupeLeft, g.LoupeTop, SRCCOPY);
    ::SetWindowPos(window, HWND_TOPMOST, g.LoupeLeft, g.LoupeTop, g.LoupeCx, g.LoupeCy,
                   SWP_SHOWWINDOW);

    if (Enlarging == 0) {
        PaintPlainView();
        ::BitBlt(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, capture, 0, 0, SRCCOPY);
    } else {
        PaintEnlargedView(paintDc);
    }
}

// The screen as it is, with a two-pixel black mark around the area that would be enlarged.
void DlgLoupe::PaintPlainView() {
    const LoupeGeometry& g = Geometry;
    DrawFrames(g.SourceRect, g.SourceInnerRect, SourceEllipseRgn.Get(), SourceInnerEllipseRgn.Get(),
               PlainInnerBrush.Get(), g.SourceHeartPoints, 2);
}

// Two one-pixel lines, black outside and innerBrush inside, along a rectangle or an ellipse
// by the loupe's shape; the heart gets a single black line of heartWidth pixels.
void DlgLoupe::DrawFrames(const Rect& outer, const Rect& inner, HRGN outerEllipse,
                          HRGN innerEllipse, HBRUSH innerBrush, const HeartOutline& heart,
                          int heartWidth) {
    HDC capture = CaptureSurface.Get();
    switch (Settings.Loupe_Form) {
    case 1:
        ::FrameRgn(capture, outerEllipse, EdgeBrush.Get(), 1, 1);
        ::FrameRgn(capture, innerEllipse, innerBrush, 1, 1);
        break;
    case 2: {
        const fw::Region outline = HeartRegion(heart);
        ::FrameRgn(capture, outline.Get(), EdgeBrush.Get(), heartWidth, heartWidth);
        break;
    }
    default: {
        const RECT outerRect = fw::ToRECT(outer);
        const RECT innerRect = fw::ToRECT(inner);
        ::FrameRect(capture, &outerRect, EdgeBrush.Get());
        ::FrameRect(capture, &innerRect, innerBrush);
        break;
    }
    }
}

// The centre stretched over the whole loupe, smoothed, framed, labelled and blended.
void DlgLoupe::PaintEnlargedView(HDC paintDc) {
    const LoupeGeometry& g = Geometry;
    HDC capture = CaptureSurface.Get();
    if (StretchBits && SmoothBits) {
        ::StretchBlt(StretchSurface.Get(), 0, 0, g.LoupeCx, g.LoupeCy, capture,
                     Trunc(g.LoupeCx * 0.5 - g.SourceCx * 0.5),
                     Trunc(g.LoupeCy * 0.5 - g.SourceCy * 0.5), g.SourceCx, g.SourceCy, SRCCOPY);
        ::GdiFlush(); // the smoothing reads the pixels directly
        SmoothProc(StretchBits, SmoothBits, g.LoupeCx, g.LoupeCy, SmoothScratch);
        ::BitBlt(capture, 0, 0, g.LoupeCx, g.LoupeCy, SmoothSurface.Get(), 0, 0, SRCCOPY);
    }

    DrawFrames(g.OuterRect, g.InnerRect, OuterEllipseRgn.Get(), InnerEllipseRgn.Get(),
               EnlargedInnerBrush.Get(), g.HeartFramePoints, 1);
    // The label uses the memory DC's defaults: black pen, white brush, system font.
    if (const auto label = LabelBoxFor(Settings.Loupe_Form, g.LoupeCx)) {
        ::RoundRect(capture, label->Box.Left, label->Box.Top, label->Box.Right, label->Box.Bottom,
                    4, 4);
        ::TextOutW(capture, label->Origin.X, label->Origin.Y, fw::Wide(ZoomLabelText.c_str()),
                   static_cast<int>(ZoomLabelText.size()));
    }
    ::AlphaBlend(paintDc, 0, 0, g.LoupeCx, g.LoupeCy, capture, 0, 0, g.LoupeCx, g.LoupeCy,
                 LoupeBlend);
}

void DlgLoupe::ShowTrayMenu() {
    TrackLoupeMenu(Hwnd());
}

void DlgLoupe::OnMenuOptions() {
    DlgOptions options;
    options.DoModal();
}

void DlgLoupe::OnMenuAbout() {
    DlgAbout about;
    about.DoModal();
}

void DlgLoupe::OnMenuHelp() {
    OpenHelpFile();
}
