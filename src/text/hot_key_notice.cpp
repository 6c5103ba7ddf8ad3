/*
 * Words the notice about hot keys that will not work. HotKeysLostText asks IsHotKey about both
 * codes, then picks the pattern that mentions just those that pass. HotKeyName supplies the names
 * for its placeholders.
 */
#include "text/hot_key_notice.h"

#include "base/number_text.h"
#include "loupe/hotkeys.h"
#include "text/string_tables.h"

namespace {

// Virtual-key codes, spelled here to keep this file free of Windows.
constexpr int16_t F1 = 0x70, F24 = 0x87;

bool LetterOrDigit(int16_t key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

} // namespace

std::u16string HotKeyName(int16_t key) {
    if (LetterOrDigit(key)) {
        return std::u16string(1, static_cast<char16_t>(key));
    }
    if (key >= F1 && key <= F24) {
        // Counted from 1: 0x7B gives 0x7B - 0x70 + 1 = 12, so F12.
        return u"F" + DecimalText(static_cast<uint32_t>(key - F1 + 1));
    }
    // The cast keeps a negative code from turning into a ten-digit number: -1 reads 65535.
    return DecimalText(static_cast<uint16_t>(key));
}

std::u16string HotKeysLostText(int32_t language, int16_t showKey, int16_t hideKey) {
    const bool show = IsHotKey(showKey), hide = IsHotKey(hideKey);
    if (show && hide) {
        return FillPattern(WideText(language, NamedText::HotKeysLost), HotKeyName(showKey),
                           HotKeyName(hideKey));
    }
    if (show) {
        return FillPattern(WideText(language, NamedText::ShowKeyLost), HotKeyName(showKey));
    }
    if (hide) {
        return FillPattern(WideText(language, NamedText::HideKeyLost), HotKeyName(hideKey));
    }
    return {};
}
