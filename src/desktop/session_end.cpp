/*
 * Ends the menu and dialogs running on the calling thread and sets a flag, which callers test
 * before acting on a dialog's answer.
 */
#include "desktop/session_end.h"

#include <cwchar>
#include <iterator>

namespace {

bool Ended = false;

BOOL CALLBACK EndDialogBox(HWND window, LPARAM loupe) {
    wchar_t className[16] = {};
    if (window != reinterpret_cast<HWND>(loupe) &&
        ::GetClassNameW(window, className, static_cast<int>(std::size(className))) &&
        std::wcscmp(className, L"#32770") == 0) {
        ::EndDialog(window, IDCANCEL); // dialogs and message boxes alike
    }
    // Goes on to the next window: several dialogs may be open at once.
    return TRUE;
}

} // namespace

void RegisterRestartHidden() {
    ::RegisterApplicationRestart(L"/H", RESTART_NO_CRASH | RESTART_NO_HANG);
}

void EndNestedRuns(HWND loupe) {
    // Set before the dialogs end, and never cleared.
    Ended = true;
    ::EndMenu();
    ::EnumThreadWindows(::GetCurrentThreadId(), EndDialogBox, reinterpret_cast<LPARAM>(loupe));
}

bool NestedRunsEnded() {
    return Ended;
}
