#include "loupe/hotkeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t Up = 0x80;       // LLKHF_UP
constexpr uint32_t Extended = 0x01; // LLKHF_EXTENDED
constexpr uint32_t Injected = 0x10; // LLKHF_INJECTED

std::vector<int16_t> Posts(const HotKeyDecision& d) {
    return std::vector<int16_t>(d.PostedKeys, d.PostedKeys + d.PostCount);
}

} // namespace

TEST(HotKeys, DecisionForOneKeyEvent) {
    struct Case {
        const char* Name;
        uint32_t VkCode;
        uint32_t Flags;
        int16_t ShowKey, HideKey;
        bool ShowPending;
        std::vector<int16_t> Posted;
    };
    const Case cases[] = {
        {"ALT + show letter", 'M', AltDownFlag, 'M', 'H', true, {'M'}},
        {"ALT + hide letter", 'H', AltDownFlag, 'M', 'H', false, {'H'}},
        {"show letter without ALT", 'M', 0, 'M', 'H', false, {}},
        {"hide letter without ALT", 'H', 0, 'M', 'H', false, {}},
        {"release with ALT", 'M', AltDownFlag | Up, 'M', 'H', false, {}},
        {"extended key with ALT", 'M', AltDownFlag | Extended, 'M', 'H', false, {}},
        {"injected key with ALT", 'M', AltDownFlag | Injected, 'M', 'H', false, {}},
        {"another letter with ALT", 'Q', AltDownFlag, 'M', 'H', false, {}},
        // Both tests run: the show request, then the hide request.
        {"show key equal to hide key", 'K', AltDownFlag, 'K', 'K', true, {'K', 'K'}},
        {"code 0 matches nothing", 0, AltDownFlag, 0, 0, false, {}},
        {"negative codes match nothing", 0xFFFFFFC8u, AltDownFlag, -56, -56, false, {}},
        {"a function key from the settings file", 0x71, AltDownFlag, 0x71, 'H', true, {0x71}},
        // Esc in other programs is theirs: pressed or released, with or without ALT, it
        // posts nothing, also when it would otherwise hide a loupe whose keys are equal.
        {"Esc pressed", 27, 0, 'M', 'H', false, {}},
        {"Esc pressed with ALT", 27, AltDownFlag, 'M', 'H', false, {}},
        {"Esc released with ALT", 27, AltDownFlag | Up, 'M', 'H', false, {}},
        {"Esc with show key equal to hide key", 27, 0, 'K', 'K', false, {}},
    };
    for (const Case& c : cases) {
        const HotKeyDecision d = DecideHotKey(c.VkCode, c.Flags, c.ShowKey, c.HideKey);
        EXPECT_EQ(d.SetShowPending, c.ShowPending) << c.Name;
        EXPECT_EQ(Posts(d), c.Posted) << c.Name;
    }
}
