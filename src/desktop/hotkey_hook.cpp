#include "desktop/hotkey_hook.h"

#include "framework/application.h"
#include "loupe/hotkeys.h"

namespace {

HHOOK Hook = nullptr;
HWND Loupe = nullptr;
int16_t ShowKey = 0, HideKey = 0;
bool Pending = false;

LRESULT CALLBACK HotKeyProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0) {
        const auto& event = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const HotKeyDecision d = DecideHotKey(event.vkCode, event.flags, ShowKey, HideKey);
        if (d.SetShowPending) {
            Pending = true;
        }
        for (int i = 0; i < d.PostCount; ++i) {
            ::PostMessageW(Loupe, WM_KEYDOWN, static_cast<WPARAM>(d.PostedKeys[i]), 0);
        }
    }
    return ::CallNextHookEx(Hook, code, wParam, lParam);
}

} // namespace

HotKeyHook::~HotKeyHook() {
    if (Hook) {
        ::UnhookWindowsHookEx(Hook);
        Hook = nullptr;
    }
}

bool HotKeyHook::Start(HWND loupe, int16_t showKey, int16_t hideKey) {
    Loupe = loupe;
    SetKeys(showKey, hideKey);
    Hook =
        ::SetWindowsHookExW(WH_KEYBOARD_LL, HotKeyProc, fw::Application::Current().Instance(), 0);
    return Hook != nullptr;
}

void HotKeyHook::SetKeys(int16_t showKey, int16_t hideKey) {
    ShowKey = showKey;
    HideKey = hideKey;
}

bool HotKeyHook::ShowPending() const {
    return Pending;
}

void HotKeyHook::ClearShowPending() {
    Pending = false;
}
