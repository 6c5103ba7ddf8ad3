#include "base/number_text.h"
#include "dialogs/options_mapping.h"

#include <gtest/gtest.h>

TEST(OptionsMapping, OpacityShownAsPercentAndStoredBack) {
    struct Case {
        int16_t Opacity;
        int16_t Percent;
    };
    const Case shown[] = {{255, 100}, {254, 100}, {128, 51},  {127, 50},
                          {0, 1},     {-1, 0},    {1000, 100}};
    for (const Case& c : shown) {
        EXPECT_EQ(OpacityPercent(c.Opacity), c.Percent) << c.Opacity;
    }
    const Case stored[] = {{254, 100}, {127, 50}, {2, 1}, {0, 0}, {51, 20}};
    for (const Case& c : stored) {
        EXPECT_EQ(OpacityFromPercent(c.Percent), c.Opacity) << c.Percent;
    }
    // A percent survives a save and a reopening except 0, 20, 40, 60 and 80.
    for (int16_t p = 0; p <= 100; ++p) {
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
    EXPECT_EQ(FormatNumber(ZoomFromPosition(23)), "2.3");
    EXPECT_EQ(FormatNumber(ZoomFromPosition(20)), "2");
    EXPECT_EQ(FormatNumber(1), "1");
    EXPECT_EQ(FormatNumber(10), "10");
    EXPECT_EQ(FormatNumber(0), "0");
}

TEST(OptionsMapping, KeyTextsLowerCasedAndCodesUpperCased) {
    EXPECT_EQ(KeyText(72), "h");
    EXPECT_EQ(KeyText(77), "m");
    EXPECT_EQ(KeyText(0), "");
    EXPECT_EQ(KeyText(49), "1");
    EXPECT_EQ(KeyText(0x148), "h"); // only the low byte counts
    EXPECT_EQ(KeyCode("q"), 81);
    EXPECT_EQ(KeyCode("Q"), 81);
    EXPECT_EQ(KeyCode(""), 0);
    EXPECT_EQ(KeyCode("7"), 55);
    EXPECT_EQ(KeyCode("\xE9"), -23); // a byte of 0x80 or above is negative
}

TEST(NumberText, ReadingABoxLikeTheDialog) {
    struct Case {
        const char16_t* Text;
        std::optional<int64_t> Integer;
        std::optional<double> Number;
    };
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
    };
    for (const Case& c : cases) {
        const std::u16string text(c.Text);
        EXPECT_EQ(ReadInteger(text), c.Integer) << std::string(text.begin(), text.end());
        EXPECT_EQ(ReadNumber(text), c.Number) << std::string(text.begin(), text.end());
    }
}

TEST(NumberText, MessagePatterns) {
    EXPECT_EQ(FillPattern(u"Please enter a number between %1 and %2.", u"1", u"10"),
              u"Please enter a number between 1 and 10.");
    EXPECT_EQ(FillPattern(u"Please enter no more than %1 characters.", u"1"),
              u"Please enter no more than 1 characters.");
    EXPECT_EQ(FillPattern(u"100%", u"x"), u"100%");
}
