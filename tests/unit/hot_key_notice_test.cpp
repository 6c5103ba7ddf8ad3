#include "text/hot_key_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::u16string EnglishTail =
    u" will not work: Windows did not let Oculane watch the keyboard. Use the tray icon's menu.";
const std::u16string RussianTail = u" Windows не дала Oculane следить за клавиатурой. Пользуйтесь "
                                   u"меню значка в области уведомлений.";

} // namespace

TEST(HotKeyNotice, KeyNames) {
    struct Case {
        int16_t Key;
        std::u16string Name;
    };
    const Case cases[] = {
        {'M', u"M"},    {'H', u"H"},   {'A', u"A"},   {'Z', u"Z"},    {'0', u"0"},
        {'9', u"9"},    {'V', u"V"},   {0x70, u"F1"}, {0x7B, u"F12"}, {0x87, u"F24"},
        {0x88, u"136"}, {186, u"186"}, {'a', u"97"},  {0x6F, u"111"}, {'@', u"64"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(HotKeyName(c.Key) == c.Name) << c.Key;
    }
}

TEST(HotKeyNotice, TellsWhichKeysAreLostInTheInterfaceLanguage) {
    struct Case {
        int32_t Language;
        int16_t Show, Hide;
        std::u16string Text;
    };
    const Case cases[] = {
        {0, 'M', 'H', u"The hot keys ALT + M (show) and ALT + H (hide)" + EnglishTail},
        {1, 'M', 'H',
         u"Горячие клавиши ALT + M (показать) и ALT + H (скрыть) не будут работать:" + RussianTail},
        // The keys the settings hold, a Russian "м" stored as the V key among them.
        {0, 'V', 'Q', u"The hot keys ALT + V (show) and ALT + Q (hide)" + EnglishTail},
        {1, '7', 0x71,
         u"Горячие клавиши ALT + 7 (показать) и ALT + F2 (скрыть) не будут работать:" +
             RussianTail},
        {0, 'K', 'K', u"The hot keys ALT + K (show) and ALT + K (hide)" + EnglishTail},
        // Languages without texts of their own speak English, as every text does.
        {2, 'M', 'H', u"The hot keys ALT + M (show) and ALT + H (hide)" + EnglishTail},
        {-3, 'M', 'H', u"The hot keys ALT + M (show) and ALT + H (hide)" + EnglishTail},
        // A key box left empty, or a character above 127, is no hot key: only the other one
        // is named, and with neither nothing is lost.
        {0, 'M', 0, u"The hot key ALT + M (show)" + EnglishTail},
        {1, 'M', -56, u"Горячая клавиша ALT + M (показать) не будет работать:" + RussianTail},
        {0, 0, 'H', u"The hot key ALT + H (hide)" + EnglishTail},
        {1, -1, 'H', u"Горячая клавиша ALT + H (скрыть) не будет работать:" + RussianTail},
        {0, 0, 0, u""},
        {1, -56, 0, u""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(HotKeysLostText(c.Language, c.Show, c.Hide) == c.Text)
            << c.Language << " " << c.Show << " " << c.Hide;
    }
}
