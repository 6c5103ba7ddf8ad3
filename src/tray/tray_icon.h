// The program's icon in the notification area.
#pragma once

#include <windows.h>

#include <string>

constexpr UINT TRAY_ICON_ID = 0x401;
constexpr UINT WM_TRAYNOTIFY = WM_USER + 1; // the icon's mouse notifications

// Adds the icon with its tip (which may be null); releases icon once the shell has its own
// copy. Returns the shell's success flag.
BOOL AddTrayIcon(HWND window, UINT id, HICON icon, const char* tip);
void RemoveTrayIcon(HWND window, UINT id);

// The program's tray picture at the small-icon size the notification area shows; null when
// it cannot be loaded.
HICON LoadTrayPicture();

// The message by which the shell announces a new notification area (after the shell
// restarted, say): every icon has to be added again.
UINT TaskbarCreatedMessage();
// Lets the shell's announcement reach window also when this program runs elevated.
void ListenForTaskbarCreated(HWND window);

// The loupe's icon, as the window holds it: added at start, added again when the shell makes
// a new notification area, removed at the latest when the holder goes. A failure to add it
// is told in a message box.
class TrayIcon {
public:
    TrayIcon() = default;
    ~TrayIcon() { Remove(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void Add(HWND window, std::string tip);
    void AddAgain();
    // At once, when Windows may end the process any moment; a second call does nothing.
    void Remove();

private:
    HWND Window = nullptr;
    std::string Tip; // kept for adding the icon again after the shell restarts
};
