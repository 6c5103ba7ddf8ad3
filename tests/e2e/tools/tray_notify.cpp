// Plays the notification area telling the running loupe of a right-button press on its
// icon, for the end-to-end tests, also while the loupe's menu is open, when no press of the
// mouse could reach the icon. The notification is sent, as the shell sends it, and this
// waits until the loupe has handled it. Exit code 0 when handled, 1 for bad arguments, 2
// when no loupe runs, 4 when the loupe did not answer within 5 s.
#include "running_loupe.h"

#include "tray/tray_icon.h"

#include <windows.h>

#include <cstdio>

int main(int argc, char**) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: tray_notify\n");
        return 1;
    }
    HWND loupe = RunningLoupeOrComplain();
    if (!loupe) {
        return 2;
    }
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(loupe, WM_TRAYNOTIFY, TRAY_ICON_ID, WM_RBUTTONDOWN,
                                 SMTO_ABORTIFHUNG, 5000, &answer)
               ? 0
               : 4;
}
