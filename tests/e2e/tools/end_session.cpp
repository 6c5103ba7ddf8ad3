// Plays Windows ending the program, for the end-to-end tests, as the Restart Manager does
// for an installer that needs the program's files: sends the running loupe
// WM_QUERYENDSESSION and, when it agrees, WM_ENDSESSION, both with ENDSESSION_CLOSEAPP.
// Exit code 0 when the loupe agreed and was told, 1 for bad arguments, 2 when no loupe runs,
// 3 when it refused, 4 when it did not answer.
#include "running_loupe.h"

#include <windows.h>

#include <cstdio>

namespace {

bool Send(HWND loupe, UINT message, WPARAM wParam, DWORD_PTR& answer) {
    return ::SendMessageTimeoutW(loupe, message, wParam, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG,
                                 5000, &answer) != 0;
}

} // namespace

int main(int argc, char**) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: end_session\n");
        return 1;
    }
    HWND loupe = RunningLoupeOrComplain();
    if (!loupe) {
        return 2;
    }
    DWORD_PTR answer = 0;
    if (!Send(loupe, WM_QUERYENDSESSION, 0, answer)) {
        return 4;
    }
    if (!answer) {
        return 3;
    }
    return Send(loupe, WM_ENDSESSION, TRUE, answer) ? 0 : 4;
}
