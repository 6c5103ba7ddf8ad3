// Desktop composition (always on Windows 8 and later; Windows 7 with Aero): the screen shows
// what the compositor last drew. A capture right after the loupe hides may still read a frame
// that holds the loupe, and a hide that Windows animates fades out over several frames.
#pragma once

#include "framework/handles.h"

#include <windows.h>

class DesktopComposition {
public:
    // dwmapi from the system folder, where the system has it.
    DesktopComposition();
    DesktopComposition(const DesktopComposition&) = delete;
    DesktopComposition& operator=(const DesktopComposition&) = delete;

    // No hide or show transitions for window: it goes at once and comes at once.
    void TurnOffTransitions(HWND window) const;
    // Where the desktop is composed, waits until the compositor has composed its next frame,
    // so that the screen shows the windows as they now stand: between the loupe's hide and
    // the capture beneath it, and between a paint and a copy of what it drew.
    void WaitForNextFrame() const;

private:
    using IsEnabledProc = HRESULT(WINAPI*)(BOOL*);
    using FlushProc = HRESULT(WINAPI*)();
    using SetAttributeProc = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);

    fw::Library Dwm;
    IsEnabledProc IsEnabled = nullptr;
    FlushProc Flush = nullptr;
    SetAttributeProc SetAttribute = nullptr;
};
