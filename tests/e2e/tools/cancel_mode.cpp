// Plays what Windows does when another window takes over, for the end-to-end tests (Alt +
// Tab, a window of the system coming up): it sends the running loupe WM_CANCELMODE, whose
// default handling lets go of the mouse. Exit code 0 when sent, 2 when no loupe runs, 4
// when the loupe did not answer.
#include "running_loupe.h"

#include <windows.h>

#include <cstdio>

int main() {
    HWND loupe = RunningLoupeOrComplain();
    if (!loupe) {
        return 2;
    }
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(loupe, WM_CANCELMODE, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) ? 0
                                                                                              : 4;
}
