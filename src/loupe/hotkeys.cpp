/*
 * Turns one key event into the keys to post, the show key before the hide key.
 */
#include "loupe/hotkeys.h"

namespace {

bool Matches(uint32_t vkCode, int16_t key) {
    return IsHotKey(key) && vkCode == static_cast<uint32_t>(key);
}

} // namespace

bool IsHotKey(int16_t key) {
    return key > 0;
}

HotKeyDecision DecideHotKey(uint32_t vkCode, uint32_t flags, int16_t showKey, int16_t hideKey) {
    HotKeyDecision d;
    // A release with ALT held carries 0x80 as well, so 0xA0 fails this equality.
    const bool alt = flags == AltDownFlag;
    if (alt && Matches(vkCode, showKey)) {
        d.SetShowPending = true;
        d.PostedKeys[d.PostCount++] = showKey;
    }
    if (alt && Matches(vkCode, hideKey)) {
        d.PostedKeys[d.PostCount++] = hideKey;
    }
    return d;
}
