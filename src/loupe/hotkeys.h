// The global hot keys' decision for one low-level key event, free of Windows.
#pragma once

#include <cstdint>

// The low-level hook's flag for "ALT held" (LLKHF_ALTDOWN). The hot keys want exactly it:
// a press (not a release), not an extended key, not injected, with ALT down.
constexpr uint32_t AltDownFlag = 0x20;

struct HotKeyDecision {
    bool SetShowPending = false;
    int PostCount = 0;
    int16_t PostedKeys[2] = {}; // WM_KEYDOWN requests to the loupe, in order
};

// Whether a stored code can match a key at all: 0 (an empty key box) and negative codes (a
// character above 127) match none.
bool IsHotKey(int16_t key);

// Every other key, Esc among them, passes with nothing posted: the loupe acts only on the two
// hot keys, and Esc ends the program only when pressed in the loupe itself.
HotKeyDecision DecideHotKey(uint32_t vkCode, uint32_t flags, int16_t showKey, int16_t hideKey);
