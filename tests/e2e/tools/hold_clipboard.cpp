// Plays another program that holds the clipboard at the moment the loupe copies its view
// (a clipboard manager reading the last copy, say), for the end-to-end tests:
// "hold_clipboard <ready file>" opens and empties the clipboard, creates the ready file, and
// lets the clipboard go 50 ms after the next Ctrl + C. A low-level keyboard hook sees the
// key before the window it goes to does, so the loupe's copy comes within those 50 ms.
// Exit code 0 when done, 1 for bad arguments, 2 when the hook could not be set, 3 when the
// clipboard could not be had, 4 when the ready file could not be made, 5 when no Ctrl + C
// came within 20 s.
#include "ready_file.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr UINT HoldAfterKeyMs = 50;
constexpr UINT WaitForKeyMs = 20000;
constexpr UINT WM_COPY_KEY = WM_APP;

DWORD MainThread = 0;
bool ControlDown = false;

LRESULT CALLBACK KeyboardHook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION) {
        const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        if (key.vkCode == VK_LCONTROL || key.vkCode == VK_RCONTROL || key.vkCode == VK_CONTROL) {
            ControlDown = down;
        } else if (key.vkCode == 'C' && down && ControlDown) {
            ::PostThreadMessageW(MainThread, WM_COPY_KEY, 0, 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, message, data);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_clipboard <ready file>\n");
        return 1;
    }
    MainThread = ::GetCurrentThreadId();
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the queue the hook posts to
    HHOOK hook = ::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, ::GetModuleHandleW(nullptr), 0);
    if (!hook) {
        return 2;
    }
    if (!::OpenClipboard(nullptr) || !::EmptyClipboard()) {
        return 3;
    }
    if (!CreateReadyFile(argv[1])) {
        return 4;
    }
    const UINT_PTR giveUp = ::SetTimer(nullptr, 0, WaitForKeyMs, nullptr);
    UINT_PTR release = 0;
    int result = 5;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_COPY_KEY && !release) {
            release = ::SetTimer(nullptr, 0, HoldAfterKeyMs, nullptr);
        } else if (msg.message == WM_TIMER && (msg.wParam == release || msg.wParam == giveUp)) {
            result = msg.wParam == release ? 0 : 5;
            break;
        }
    }
    ::CloseClipboard();
    ::UnhookWindowsHookEx(hook);
    return result;
}
