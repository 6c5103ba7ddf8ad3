// The loupe: the program's main window, a borderless dialog run modally for the whole life
// of the program. It follows the mouse, shows the screen beneath it, and while the left
// button is held shows the centre enlarged.
#pragma once

#include "framework/dialog.h"
#include "framework/handles.h"
#include "loupe/geometry.h"
#include "loupe/smoothing.h"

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
    BOOL OnSetCursor(HWND window, UINT hitTest);
    void OnKeyDown(UINT key);
    void OnTrayNotify(WPARAM id, LPARAM mouseMessage);

    void OnMenuExit();
    void OnMenuShow();
    void OnMenuOptions();
    void OnMenuAbout();
    void OnMenuHelp();

    void ShowLoupe();
    void HideLoupe();
    void ShowTrayMenu();
    void PaintLoupe(HDC paintDc);
    void PaintPlainView();
    void PaintEnlargedView(HDC paintDc);
    void DrawFrames(const Rect& outer, const Rect& inner, HRGN outerEllipse, HRGN innerEllipse,
                    HBRUSH innerBrush, const HeartOutline& heart, int heartWidth);

    void ComputeGeometry(Point cursor);
    void MakeFrameRegions();
    void MakePixelBuffers();
    void MakeCaptureBitmap();
    void MakeWindowRegion();
    HCURSOR CursorOfView() const; // the press cursor while enlarging, else the idle one

    smoothing::SmoothRoutine SmoothProc = smoothing::SmoothNone;
    smoothing::Scratch SmoothScratch;
    HICON AppIcon = nullptr;        // shared resource icon: not destroyed
    HICON TrayIconHandle = nullptr; // given to the tray, which releases it
    HCURSOR PressCursor = nullptr;  // shared resource cursors: not destroyed
    HCURSOR IdleCursor = nullptr;
    LoupeGeometry Geometry;
    int32_t Enlarging = 0;
    std::u16string ZoomLabelText;

    fw::Region OuterEllipseRgn;
    fw::Region InnerEllipseRgn;
    fw::Region SourceEllipseRgn;
    fw::Region SourceInnerEllipseRgn;

    fw::Brush EdgeBrush;
    fw::Brush PlainInnerBrush;
    fw::Brush EnlargedInnerBrush;

    fw::WindowDc ReferenceDC;         // the model for the capture surface
    fw::WindowDc ScreenDC;            // the source of the capture
    fw::MemorySurface CaptureSurface; // receives the capture and the whole composition

    BITMAPINFO DibInfo{};
    fw::MemorySurface StretchSurface; // the stretched picture, input of the smoothing
    fw::MemorySurface SmoothSurface;  // the smoothed picture
    uint8_t* StretchBits = nullptr;
    uint8_t* SmoothBits = nullptr;

    BLENDFUNCTION LoupeBlend{AC_SRC_OVER, 0, 255, 0};
};
