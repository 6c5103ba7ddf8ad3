// The low-level keyboard hook behind the global hot keys. It never swallows a key.
#pragma once

#include "framework/handles.h"

#include <windows.h>

#include <cstdint>

// The global hot keys: a low-level keyboard hook on a thread of its own, which does nothing
// else, so no save, dialog or paint of the loupe's thread can hold up the desktop's keys or
// get the hook removed. It decides each key (DecideHotKey) and posts the loupe WM_KEYDOWN.
class HotKeyHook {
public:
    HotKeyHook() = default;
    ~HotKeyHook(); // unhooks on the hook's thread and ends that thread
    HotKeyHook(const HotKeyHook&) = delete;
    HotKeyHook& operator=(const HotKeyHook&) = delete;
    // Starts the thread and waits until its hook is set; false when either failed.
    bool Start(HWND loupe, int16_t showKey, int16_t hideKey);
    // The options changed the keys: the hook compares the new codes from its next key on.
    void SetKeys(int16_t showKey, int16_t hideKey);
    // Set by the hook just before it posts the show key; the loupe clears it when it shows.
    bool ShowPending() const;
    void ClearShowPending();

private:
    fw::KernelObject Thread;
    DWORD ThreadId = 0;
};
