// The global hot keys' decision for one low-level key event, free of Windows.
#pragma once

#include <cstdint>

// The low-level hook's flag for "ALT held" (LLKHF_ALTDOWN). The hot keys want exactly it:
// a press (not a release), not an extended key, not injected, with ALT down.
constexpr uint32_t AltDownFlag = 0x20;
// Esc: the fixed third key. Every event of it asks the loupe to treat a plain press of the
// show key, which shows nothing and hides the loupe only when the show and hide keys match.
constexpr uint32_t ThirdKey = 27;

struct HotKeyDecision {
    bool SetShowPending = false;
    int PostCount = 0;
    int16_t PostedKeys[3] = {}; // WM_KEYDOWN requests to the loupe, in order
};

HotKeyDecision DecideHotKey(uint32_t vkCode, uint32_t flags, int16_t showKey, int16_t hideKey);
