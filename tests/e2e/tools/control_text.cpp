// Reads what a control of the running program's dialog holds, for the end-to-end tests, as
// an accessibility tool would: "control_text <dialog caption> <control id>" writes the text
// of that control of the program's window with that caption to standard output, in UTF-8 (a
// slider's position, for a slider).
// Exit code 0 when written, 1 for bad arguments, 2 when no loupe runs, 3 when there is no
// such window or control, 4 when the control did not answer.
#include "running_loupe.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <cstdlib>
#include <string>

int main() {
    // The caption in the wide command line, so that a Russian one arrives whole.
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc != 3) {
        std::fprintf(stderr, "usage: control_text <dialog caption> <control id>\n");
        return 1;
    }
    HWND loupe = RunningLoupeOrComplain();
    if (!loupe) {
        return 2;
    }
    HWND dialog = LoupeWindowWithCaption(loupe, argv[1]);
    HWND control = dialog ? ::GetDlgItem(dialog, std::wcstol(argv[2], nullptr, 10)) : nullptr;
    if (!control) {
        std::fprintf(stderr, "no such window or control\n");
        return 3;
    }
    // WM_GETTEXT, which the control answers itself, unlike GetWindowTextW across processes; a
    // slider, which has no text, tells its position.
    wchar_t text[256] = {};
    DWORD_PTR length = 0;
    wchar_t kind[64] = {};
    ::GetClassNameW(control, kind, 64);
    if (std::wstring(kind) == TRACKBAR_CLASSW) {
        DWORD_PTR position = 0;
        if (!::SendMessageTimeoutW(control, TBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 5000, &position)) {
            return 4;
        }
        length = static_cast<DWORD_PTR>(
            std::swprintf(text, 256, L"%ld", static_cast<long>(static_cast<LRESULT>(position))));
    } else if (!::SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text),
                                      SMTO_ABORTIFHUNG, 5000, &length)) {
        return 4;
    }
    char utf8[1024] = {};
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8,
                                            sizeof utf8, nullptr, nullptr);
    std::fwrite(utf8, 1, static_cast<size_t>(bytes), stdout);
    return 0;
}
