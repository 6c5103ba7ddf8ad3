#include "desktop/hotkey_hook.h"

#include "settings/settings.h"
#include "framework/application.h"
#include "window/dlg_loupe.h"
#include "loupe/hotkeys.h"

#include <windows.h>

int32_t ShowPending = 0;

namespace {

HHOOK HotKeyHook = nullptr;

// Called for every key event of the desktop, so it only decides and posts; the loupe
// does the work when the posted key-down arrives.
LRESULT CALLBACK HotKeyProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0) {
        const auto& event = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const HotKeyDecision d =
            DecideHotKey(event.vkCode, event.flags, Settings.ShowKey, Settings.HideKey);
        if (d.SetShowPending) {
            ShowPending = 1;
        }
        for (int i = 0; i < d.PostCount; ++i) {
            ::PostMessageW(LoupeHwnd, WM_KEYDOWN, static_cast<WPARAM>(d.PostedKeys[i]), 0);
        }
    }
    return ::CallNextHookEx(HotKeyHook, code, wParam, lParam);
}

} // namespace

void InstallHotKeyHook() {
    HotKeyHook =
        ::SetWindowsHookExW(WH_KEYBOARD_LL, HotKeyProc, fw::Application::Current().Instance(), 0);
}

void RemoveHotKeyHook() {
    if (HotKeyHook) {
        ::UnhookWindowsHookEx(HotKeyHook);
        HotKeyHook = nullptr;
    }
}
