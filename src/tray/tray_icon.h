// The program's icon in the notification area.
#pragma once

#include <windows.h>

constexpr UINT TRAY_ICON_ID = 0x401;
constexpr UINT WM_TRAYNOTIFY = WM_USER + 1; // the icon's mouse notifications

// Adds the icon with its tip (which may be null); releases icon once the shell has its own
// copy. Returns the shell's success flag.
BOOL AddTrayIcon(HWND window, UINT id, HICON icon, const char* tip);
void RemoveTrayIcon(HWND window, UINT id);
