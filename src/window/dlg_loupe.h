// The loupe: the program's main window, a borderless dialog run modally for the whole life
// of the program. It follows the mouse, shows the screen beneath it, and while the left
// button is held shows the centre enlarged.
#pragma once

#include "desktop/hotkey_hook.h"
#include "framework/dialog.h"
#include "framework/handles.h"
#include "loupe/geometry.h"
#include "window/loupe_canvas.h"
#include "pixels/smoothing.h"

#include <cstdint>
#include <string>

// The loupe's window handle, kept for removing the tray icon after the window is gone.
extern HWND LoupeHwnd;

class DlgLoupe final : public fw::Dialog {
public:
    DlgLoupe();
    ~DlgLoupe() override;

    // Set when the program was started with the hide switch: the first paint hides the loupe.
    bool StartHidden = false;

private:
    BOOL OnInitDialog() override;
    void OnOK() override {} // Enter never closes the loupe
    void OnCancel() override;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool OnCommand(WORD id, WORD code, HWND control) override;

    void OnPaint();
    void OnMouseMove(Point point);
    void OnLButtonDown();
    void OnLButtonUp();
    void OnCaptureChanged(HWND newOwner);
    BOOL OnSetCursor(HWND window, UINT hitTest);
    void OnKeyDown(UINT key, LPARAM flags);
    LRESULT OnGetDlgCode(const MSG* message) const;
    void OnMouseWheel(int delta, int keys);
    void OnTrayNotify(WPARAM id, LPARAM mouseMessage);
    void OnShowRequest();
    void OnTaskbarCreated();
    BOOL OnQueryEndSession();
    void OnEndSession(bool ending);
    void OnDestroy();

    void OnMenuExit();
    void OnMenuShow();
    void OnMenuOptions();
    void OnMenuAbout();
    void OnMenuHelp();

    void ShowLoupe();
    void EndPress();
    void LetGoOfMouse();
    void CopyView();
    void SaveView();
    void ToggleInvert();
    void ToggleEnlarged();
    void MoveByKey(Point step);
    void ZoomByKey(int notches);
    void ZoomBy(int notches);
    void HideLoupe();
    void ShowTrayMenu();
    void PaintLoupe(HDC paintDc);
    void PaintPlainView();
    void PaintEnlargedView(HDC paintDc);

    void ComputeGeometry(Point cursor);
    void MakeFrameRegions();
    void MakePixelBuffers();
    void MakeCaptureBitmap();
    void MakeWindowRegion();
    HCURSOR CursorOfView() const; // the press cursor while enlarging, else the idle one

    smoothing::SmoothRoutine SmoothProc = smoothing::SmoothNone;
    HICON AppIcon = nullptr;        // shared resource icon: not destroyed
    HICON TrayIconHandle = nullptr; // given to the tray, which releases it
    std::string TrayTip;            // the tray icon's tip as added at start
    HCURSOR PressCursor = nullptr;  // shared resource cursors: not destroyed
    HCURSOR IdleCursor = nullptr;
    LoupeGeometry Geometry;
    int32_t Enlarging = 0;
    bool MouseHeld = false;     // a press on the loupe holds the mouse until its release
    bool KeyEnlarged = false;   // Space or Enter turned the enlarged view on
    bool RepaintHiding = false; // the paint has hidden the window to capture beneath it
    bool CaptureLostInRepaint = false;
    int WheelRemainder = 0;   // a finer wheel's deltas short of a whole notch
    bool ZoomChanged = false; // the wheel or a key changed the zoom in this enlarged view
    std::u16string ZoomLabelText;

    fw::WindowDc ReferenceDC; // the model for the capture surface
    fw::WindowDc ScreenDC;    // the source of the capture
    LoupeCanvas Canvas;       // the drawing objects and the composition of both views
    HotKeyHook HotKeys;       // the global hot keys, decided on a thread of their own

    BLENDFUNCTION LoupeBlend{AC_SRC_OVER, 0, 255, 0};
};
