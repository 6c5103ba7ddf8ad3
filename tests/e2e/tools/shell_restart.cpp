// Plays the shell restarting, for the end-to-end tests: "remove" takes the running loupe's
// icon out of the notification area, as a notification area that went away loses it;
// "announce" tells the loupe window that a new notification area exists, as the shell does
// when it starts again. Exit code 0 when done, 1 for bad arguments, 2 when no loupe runs,
// 3 when the notification area refused the removal, 4 when the loupe did not answer.
#include "running_loupe.h"

#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr UINT LoupeIconId = 0x401;

bool RemoveIcon(HWND loupe) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = loupe;
    data.uID = LoupeIconId;
    return ::Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
}

bool Announce(HWND loupe) {
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(loupe, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                                 SMTO_ABORTIFHUNG, 5000, &answer) != 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool remove = argc == 2 && std::strcmp(argv[1], "remove") == 0;
    const bool announce = argc == 2 && std::strcmp(argv[1], "announce") == 0;
    if (!remove && !announce) {
        std::fprintf(stderr, "usage: shell_restart remove|announce\n");
        return 1;
    }
    HWND loupe = RunningLoupeOrComplain();
    if (!loupe) {
        return 2;
    }
    if (remove) {
        return RemoveIcon(loupe) ? 0 : 3;
    }
    return Announce(loupe) ? 0 : 4;
}
