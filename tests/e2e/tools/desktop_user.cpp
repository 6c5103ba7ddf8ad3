// Plays the shell that a Windows desktop always has, for the end-to-end tests: a program that
// uses the desktop, with a window never shown, until the test lets it go. Wine's desktop
// process ends a few seconds after the last program that used it, and a program started while
// it ends fails to start, with exit code 1; with this one running, the desktop process lives
// as long. "desktop_user <ready file> <release file>" creates the ready file once it has its
// window and ends once the release file exists. Exit code 0 when released, 1 for bad
// arguments, 2 when the window could not be made, 3 when the ready file could not be, 4 when
// no release came within a day.
#include "ready_file.h"

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: desktop_user <ready file> <release file>\n");
        return 1;
    }
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        return 2;
    }
    if (!CreateReadyFile(argv[1])) {
        return 3;
    }
    const bool released = WaitForReleaseFile(argv[2], 24 * 60 * 60 * 1000);
    ::DestroyWindow(window);
    return released ? 0 : 4;
}
