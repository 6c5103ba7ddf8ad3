// The global hot keys' low-level keyboard hook. It never swallows a key.
#pragma once

#include <windows.h>

#include <cstdint>

class HotKeyHook {
public:
    HotKeyHook() = default;
    ~HotKeyHook();
    HotKeyHook(const HotKeyHook&) = delete;
    HotKeyHook& operator=(const HotKeyHook&) = delete;
    bool Start(HWND loupe, int16_t showKey, int16_t hideKey);
    void SetKeys(int16_t showKey, int16_t hideKey);
    bool ShowPending() const;
    void ClearShowPending();
};
