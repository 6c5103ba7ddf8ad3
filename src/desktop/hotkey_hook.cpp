#include "desktop/hotkey_hook.h"

#include "loupe/hotkeys.h"

#include <atomic>

namespace {

// The hook procedure gets no pointer of ours, so what it reads lives here, and a process has
// one hook at a time: a second Start while one runs fails.
std::atomic<bool> HookInUse{false};
HWND Loupe = nullptr; // written before the hook's thread starts, only read after
// Both codes in one word, the show key low and the hide key high, so that the hook never
// compares one new code and one old one.
std::atomic<uint32_t> Keys{0};
std::atomic<bool> ShowPendingFlag{false};

uint32_t PackKeys(int16_t showKey, int16_t hideKey) {
    const uint32_t show = static_cast<uint16_t>(showKey);
    const uint32_t hide = static_cast<uint16_t>(hideKey);
    return show | hide << 16;
}

// Called for every key event of the desktop, so it only decides and posts; the loupe does
// the work when the posted key-down arrives.
LRESULT CALLBACK HotKeyProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto& event = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const uint32_t keys = Keys.load();
        const HotKeyDecision d =
            DecideHotKey(event.vkCode, event.flags, static_cast<int16_t>(keys & 0xFFFF),
                         static_cast<int16_t>(keys >> 16));
        if (d.SetShowPending) {
            ShowPendingFlag.store(true);
        }
        for (int i = 0; i < d.PostCount; ++i) {
            ::PostMessageW(Loupe, WM_KEYDOWN, static_cast<WPARAM>(d.PostedKeys[i]), 0);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// What Start hands the thread; the thread reads and writes it only until it sets Ready.
struct ThreadStart {
    HANDLE Ready = nullptr;
    bool Hooked = false;
};

DWORD WINAPI HookThread(void* parameter) {
    auto& start = *static_cast<ThreadStart*>(parameter);
    // The queue first: the WM_QUIT the destructor posts once Start has returned needs it.
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    const fw::Hook hook(
        ::SetWindowsHookExW(WH_KEYBOARD_LL, HotKeyProc, ::GetModuleHandleW(nullptr), 0));
    start.Hooked = static_cast<bool>(hook);
    ::SetEvent(start.Ready);
    if (!hook) {
        return 1;
    }
    // Windows calls the hook from within this thread's GetMessageW; nothing else comes.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    }
    return 0; // the hook goes with this scope, on the thread that set it
}

} // namespace

bool HotKeyHook::Start(HWND loupe, int16_t showKey, int16_t hideKey) {
    if (HookInUse.exchange(true)) {
        return false;
    }
    Loupe = loupe;
    SetKeys(showKey, hideKey);
    ShowPendingFlag.store(false);
    const fw::KernelObject ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ThreadStart start;
    start.Ready = ready.Get();
    DWORD id = 0;
    fw::KernelObject thread(ready ? ::CreateThread(nullptr, 0, HookThread, &start, 0, &id)
                                  : nullptr);
    if (!thread) {
        HookInUse.store(false);
        return false;
    }
    // The thread sets the event before anything that could fail ends it.
    ::WaitForSingleObject(ready.Get(), INFINITE);
    if (!start.Hooked) {
        ::WaitForSingleObject(thread.Get(), INFINITE);
        HookInUse.store(false);
        return false;
    }
    Thread = std::move(thread);
    ThreadId = id;
    return true;
}

HotKeyHook::~HotKeyHook() {
    if (!Thread) {
        return;
    }
    // Without the message the thread would never end: then it is left to the process's end.
    if (::PostThreadMessageW(ThreadId, WM_QUIT, 0, 0)) {
        ::WaitForSingleObject(Thread.Get(), INFINITE);
        HookInUse.store(false);
    }
}

void HotKeyHook::SetKeys(int16_t showKey, int16_t hideKey) {
    Keys.store(PackKeys(showKey, hideKey));
}

bool HotKeyHook::ShowPending() const {
    return ShowPendingFlag.load();
}

void HotKeyHook::ClearShowPending() {
    ShowPendingFlag.store(false);
}
