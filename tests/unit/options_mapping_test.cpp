/*
 * Checks the conversions between stored option values and the text or positions shown for them, in
 * both directions: opacity and percent, zoom and slider position, hot key code and key box text,
 * and the number parsing and message filling beside them. The tests are mostly tables of cases run
 * in a loop, each failure labelled with its input. Key lookup is passed in as a function, so two
 * small fake keyboard layouts stand in for the system's and the results don't depend on the
 * machine's keyboard. No state is shared between tests, so their order doesn't matter.
 */
#include "base/number_text.h"
#include "dialogs/options_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(OptionsMapping, OpacityShownAsPercentAndStoredBack) {
    struct Case {
        int16_t Opacity;
        int16_t Percent;
    };
    // Out-of-range values are part of the contract: a negative opacity shows 0 and one above 255
    // shows 100. An opacity of 0 shows 1, so 0 percent on display means a negative value.
    const Case shown[] = {{255, 100}, {254, 100}, {128, 51},  {127, 50},
                          {0, 1},     {-1, 0},    {1000, 100}};
    for (const Case& c : shown) {
        EXPECT_EQ(OpacityPercent(c.Opacity), c.Percent) << c.Opacity;
    }
    // 100 percent is stored as 254, not 255; both show as 100, so the round trip below holds
    // there.
    const Case stored[] = {{254, 100}, {127, 50}, {2, 1}, {0, 0}, {51, 20}};
    for (const Case& c : stored) {
        EXPECT_EQ(OpacityFromPercent(c.Percent), c.Opacity) << c.Percent;
    }
    // A percent survives a save and a reopening except 0, 20, 40, 60 and 80.
    for (int16_t p = 0; p <= 100; ++p) {
        // These five come back one higher: 20 is stored as 51, and 51 is shown as 21. The loop
        // pins the drift as well as the percents that survive, so a change to either conversion's
        // rounding shows up here.
        const bool drifts = p == 0 || p == 20 || p == 40 || p == 60 || p == 80;
        EXPECT_EQ(OpacityPercent(OpacityFromPercent(p)), drifts ? p + 1 : p) << p;
    }
}

TEST(OptionsMapping, ZoomSliderAndBox) {
    EXPECT_EQ(ZoomSliderPosition(2.3f), 23);
    EXPECT_EQ(ZoomSliderPosition(2.0f), 20);
    EXPECT_EQ(ZoomSliderPosition(8.0f), 80);
    EXPECT_EQ(ZoomSliderPosition(2.26f), 23); // rounded to the nearest tenth
    EXPECT_EQ(ZoomSliderPosition(1.05f), 10); // 1.05f lies just below 1.05
    EXPECT_EQ(ZoomFromPosition(23), 2.3f);    // so an unchanged OK keeps 2.3
    EXPECT_EQ(ZoomFromPosition(10), 1.0f);
    // The float nearest 2.3 is about 2.29999995, so its full digits must not reach the text. Whole
    // values get no decimal point, as the next lines expect.
    EXPECT_EQ(FormatNumber(ZoomFromPosition(23)), "2.3");
    EXPECT_EQ(FormatNumber(ZoomFromPosition(20)), "2");
    EXPECT_EQ(FormatNumber(1), "1");
    EXPECT_EQ(FormatNumber(10), "10");
    EXPECT_EQ(FormatNumber(0), "0");
}

TEST(OptionsMapping, KeyBoxShowsTheCharacterOrElseTheNameOfTheKey) {
    struct Case {
        const char* Name;
        int16_t Key;
        uint32_t Typed;
        std::u16string KeyName;
        std::u16string Shown;
    };
    // Typed carries the character in its low bits and marks a dead key with the top bit, which has
    // to be masked off before the character is shown. Without a printable character the key's name
    // is used, and without a name the low byte as a number: -23 is 0xFFE9 in 16 bits, its low byte
    // is 0xE9, and the box shows 233.
    const Case cases[] = {
        {"a letter", 72, u'h', u"H", u"h"},
        {"a digit", 49, u'1', u"1", u"1"},
        {"a Cyrillic letter on the V key", 86, u'\u043C', u"V", u"\u043C"},
        {"the comma key", 0xBC, u',', u",", u","},
        {"a dead key: its character", 0xDC, 0x80000000u | u'^', u"^", u"^"},
        {"only the low byte counts", 0x148, u'h', u"H", u"h"},
        {"no key", 0, 0, u"", u""},
        // Keys that type no character: the name, never the letter of the code's low byte.
        {"F2, code 113, the code of q", 113, 0, u"F2", u"F2"},
        {"F1, code 112, the code of p", 112, 0, u"F1", u"F1"},
        {"an arrow key", 0x25, 0, u"Left", u"Left"},
        {"Enter types a carriage return", 0x0D, u'\r', u"Enter", u"Enter"},
        {"Esc types an escape", 0x1B, 0x1B, u"Esc", u"Esc"},
        {"Backspace types a delete on some layouts", 0x08, 0x7F, u"Backspace", u"Backspace"},
        {"a code of no key on this keyboard", 0xE9, 0, u"", u"233"},
        {"a negative code from a hand-edited file", -23, 0, u"", u"233"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyBoxText(c.Key, c.Typed, c.KeyName), c.Shown) << c.Name;
    }
}

// Two layouts as VkKeyScanW answers for them: the key code in the low byte, the shift
// state in the high byte, -1 for a character no key types.
int16_t ScanUnitedStates(char16_t c) {
    if (c >= u'a' && c <= u'z') {
        return static_cast<int16_t>(c - u'a' + 'A');
    }
    if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
        // Digits sort below u'A' and so get no shift bit: 7 gives 55, while Q gives 0x151, whose
        // low byte 81 is the same key as a small q.
        return static_cast<int16_t>((c >= u'A' ? 0x100 : 0) | c);
    }
    if (c == u',') {
        return 0xBC; // VK_OEM_COMMA
    }
    if (c == u'!') {
        return 0x131; // shift + 1
    }
    // -1 has 0xFF as its low byte, so a caller must test for it before masking, or it would pass
    // for a key code.
    return -1;
}
int16_t ScanRussian(char16_t c) {
    switch (c) {
    case u'\u043C': // м, on the key of the V
        return 'V';
    case u'\u041C': // М
        return 0x100 | 'V';
    case u'\u0431': // б, on the key of the comma
        return 0xBC;
    case u'1':
        return '1';
    // Latin letters and the comma end here too, since this layout has no key that types them.
    default:
        return -1;
    }
}

TEST(OptionsMapping, KeyBoxGivesTheKeyThatTypesItsCharacter) {
    struct Case {
        const char* Name;
        std::u16string Text;
        std::u16string Shown;
        int16_t Stored;
        KeyScan Scan;
        std::optional<int16_t> Code;
    };
    // An unchanged box returns the stored code before any lookup: q shown for 113 stays 113,
    // though a scan would give 81. The comparison is case-sensitive, so Q over q counts as an edit
    // and gives 81. An empty box is accepted when it was shown empty, and gives no code when the
    // user emptied it.
    const Case cases[] = {
        {"small letter", u"q", u"h", 72, ScanUnitedStates, 81},
        {"capital letter", u"Q", u"h", 72, ScanUnitedStates, 81},
        {"digit", u"7", u"h", 72, ScanUnitedStates, 55},
        {"shifted character: the key without shift", u"!", u"h", 72, ScanUnitedStates, 49},
        {"comma: its own key, not the code of the character", u",", u"h", 72, ScanUnitedStates,
         0xBC},
        {"Cyrillic letter in the Russian layout", u"\u043C", u"h", 72, ScanRussian, 'V'},
        {"capital Cyrillic letter", u"\u041C", u"h", 72, ScanRussian, 'V'},
        {"Cyrillic letter on the comma key", u"\u0431", u"h", 72, ScanRussian, 0xBC},
        {"Cyrillic letter no key of the layout types", u"\u043C", u"h", 72, ScanUnitedStates,
         std::nullopt},
        {"character no key types", u"\u00E9", u"h", 72, ScanUnitedStates, std::nullopt},
        {"half of a surrogate pair", u"\U0001F600", u"h", 72, ScanUnitedStates, std::nullopt},
        {"emptied box", u"", u"h", 72, ScanUnitedStates, std::nullopt},
        {"unchanged box keeps a function key", u"q", u"q", 113, ScanUnitedStates, 113},
        {"unchanged box keeps a key shown by its name", u"F2", u"F2", 113, ScanUnitedStates, 113},
        {"unchanged box keeps a code no key types", u"\u00E9", u"\u00E9", -23, ScanUnitedStates,
         -23},
        {"unchanged empty box keeps the hot key off", u"", u"", 0, ScanUnitedStates, 0},
        {"retyped in another case is a change", u"Q", u"q", 113, ScanUnitedStates, 81},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeFromBox(c.Text, c.Shown, c.Stored, c.Scan), c.Code) << c.Name;
    }
}

TEST(NumberText, ReadingABoxLikeTheDialog) {
    struct Case {
        std::u16string Text;
        std::optional<int64_t> Integer;
        std::optional<double> Number;
    };
    // The integer reading stops at the first character that isn't a digit and clamps to the 64-bit
    // range, so 2e1 is 2 there but 20 as a number. The huge exponent in 5e92233720368547758080 is
    // a multiple of 2 to the 64th; an accumulator that wrapped would see 0 and return 5 instead of
    // infinity.
    const Case cases[] = {
        {u"50", 50, 50.0},
        {u"  50%", 50, 50.0},
        {u"-3x", -3, -3.0},
        {u"2.5", 2, 2.5},
        {u"2e1", 2, 20.0},
        {u"2e", 2, 2.0},
        {u".5", std::nullopt, 0.5},
        {u"abc", std::nullopt, std::nullopt},
        {u"", std::nullopt, std::nullopt},
        {u"-", std::nullopt, std::nullopt},
        {u"99999999999999999999999", INT64_MAX, 1e23},
        {u"-99999999999999999999999", INT64_MIN, -1e23},
        {u"9223372036854775807", INT64_MAX, 9223372036854775807.0},
        {u"-9223372036854775808", INT64_MIN, -9223372036854775808.0},
        {u"5e92233720368547758080", 5, INFINITY},
        {u"3e-10000000000000000000", 3, 0.0},
        // Leading zeros cost nothing, however many: the range check sees 150.
        {std::u16string(400, u'0') + u"150", 150, 150.0},
        {u"0." + std::u16string(1000, u'0') + u"25e1001", 0, 2.5},
        {u"1" + std::u16string(2000, u'0') + u"e-2000%", INT64_MAX, 1.0},
        // Halfway between 1 and the next double: the even one, unless any digit, however
        // far, lies beyond.
        {u"1.00000000000000011102230246251565404236316680908203125", 1, 1.0},
        {u"1.00000000000000011102230246251565404236316680908203125" + std::u16string(3000, u'0') +
             u"1",
         1, 1.0000000000000002},
    };
    for (const Case& c : cases) {
        // The label is cut to 40 characters because some inputs run to thousands of digits.
        const std::string name(c.Text.begin(),
                               c.Text.begin() + std::min<size_t>(c.Text.size(), 40));
        // Both readings are compared as optionals, so text without a number is told apart from a
        // real 0.
        EXPECT_EQ(ReadInteger(c.Text), c.Integer) << name;
        EXPECT_EQ(ReadNumber(c.Text), c.Number) << name;
    }
}

TEST(NumberText, MessagePatterns) {
    EXPECT_EQ(FillPattern(u"Please enter a number between %1 and %2.", u"1", u"10"),
              u"Please enter a number between 1 and 10.");
    EXPECT_EQ(FillPattern(u"Please enter no more than %1 characters.", u"1"),
              u"Please enter no more than 1 characters.");
    // A percent sign with no placeholder digit after it stays as it is.
    EXPECT_EQ(FillPattern(u"100%", u"x"), u"100%");
}
