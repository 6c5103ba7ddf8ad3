#include "loupe/measure.h"
#include "unit/printers.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (const char16_t c : text) {
        // The multiplication sign as "x", so that a failure prints readably.
        narrow += c == u'\u00D7' ? 'x' : c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

} // namespace

TEST(Measure, CtrlMSetsMovesAndClearsTheMark) {
    struct Case {
        std::optional<Point> Mark;
        Point Centre;
        std::optional<Point> After;
    };
    const Case cases[] = {
        {std::nullopt, {700, 600}, Point{700, 600}},    // set
        {Point{700, 600}, {713, 605}, Point{713, 605}}, // moved to the other pixel
        {Point{700, 600}, {700, 600}, std::nullopt},    // cleared on the marked pixel
        {Point{700, 600}, {700, 601}, Point{700, 601}}, // a pixel apart is another pixel
        {Point{700, 600}, {701, 600}, Point{701, 600}},
        {std::nullopt, {-1280, 40}, Point{-1280, 40}}, // on a monitor left of the main one
        {Point{-1280, 40}, {-1280, 40}, std::nullopt},
        {Point{-1280, 40}, {1280, 40}, Point{1280, 40}},
        {std::nullopt, {0, 0}, Point{0, 0}}, // the origin is a pixel like any other
        {Point{0, 0}, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkAfterPress(c.Mark, c.Centre), c.After) << c.Centre;
    }
}

// Both corner pixels are counted, whichever side of the centre the mark is on.
TEST(Measure, TheSizeOfTheBoxFromTheMarkToTheCentre) {
    struct Case {
        Point Mark, Centre;
        MeasuredSize Size;
        const char* Text;
    };
    const Case cases[] = {
        {{700, 600}, {700, 600}, {1, 1}, "1 x 1"},   // the same pixel
        {{712, 605}, {700, 600}, {13, 6}, "13 x 6"}, // right of and below the centre
        {{688, 600}, {700, 600}, {13, 1}, "13 x 1"}, // left
        {{700, 595}, {700, 600}, {1, 6}, "1 x 6"},   // above
        {{700, 605}, {700, 600}, {1, 6}, "1 x 6"},   // below
        {{688, 595}, {700, 600}, {13, 6}, "13 x 6"}, // above and left
        {{-10, 20}, {5, 30}, {16, 11}, "16 x 11"},   // across x = 0, a left monitor
        {{-1920, -1080}, {-1, -1}, {1920, 1080}, "1920 x 1080"},
        {{Max, Max}, {Max, Max}, {1, 1}, "1 x 1"},
        {{Min, Min}, {Max, Max}, {4294967296, 4294967296}, "4294967296 x 4294967296"},
        {{Max, Min}, {Min, Max}, {4294967296, 4294967296}, "4294967296 x 4294967296"},
        {{Min, 0}, {0, 0}, {2147483649, 1}, "2147483649 x 1"},
    };
    for (const Case& c : cases) {
        const MeasuredSize size = SizeBetween(c.Mark, c.Centre);
        EXPECT_EQ(size, c.Size) << c.Mark << " to " << c.Centre;
        EXPECT_EQ(SizeBetween(c.Centre, c.Mark), c.Size) << c.Centre << " to " << c.Mark;
        EXPECT_EQ(Narrow(SizeText(size)), c.Text);
    }
    EXPECT_EQ(SizeText({13, 6}), u"13 \u00D7 6");
}

TEST(Measure, TheMonitorsScaleInPercent) {
    struct Case {
        uint32_t Dpi;
        uint32_t Percent;
    };
    const Case cases[] = {
        {96, 100},  {120, 125},
        {144, 150}, {168, 175},
        {192, 200}, {288, 300},
        {72, 75},   {100, 104}, // 104.17
        {97, 101},              // 101.04
        {108, 113},             // 112.5: half up
        {12, 13},               // 12.5
        {0, 0},     {4294967295u, 4294967295u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScalePercent(c.Dpi), c.Percent) << c.Dpi;
    }
}

TEST(Measure, TheSizeInTheMonitorsScale) {
    struct Case {
        MeasuredSize Size;
        uint32_t Dpi;
        char16_t Separator;
        const char* Text;
    };
    const Case cases[] = {
        {{13, 6}, 144, u'.', "8.7 x 4"}, // 8.667 to the nearest tenth, and a whole 4
        {{13, 6}, 144, u',', "8,7 x 4"},
        {{13, 6}, 120, u'.', "10.4 x 4.8"},
        {{13, 6}, 192, u'.', "6.5 x 3"},
        {{13, 6}, 96, u'.', "13 x 6"},
        {{13, 6}, 0, u'.', "13 x 6"},      // no DPI is taken as 96
        {{1, 3}, 128, u'.', "0.8 x 2.3"},  // 0.75 and 2.25: halves go up
        {{100, 1}, 97, u'.', "99 x 1"},    // 98.97 rounds up to a whole: no ".0"
        {{1, 1}, 1920, u'.', "0.1 x 0.1"}, // 0.05
        {{1, 1}, 1921, u'.', "0 x 0"},     // just under 0.05
        {{1, 1}, 72, u'.', "1.3 x 1.3"},   // a scale below 100 % enlarges
        {{4294967296, 1}, 192, u'.', "2147483648 x 0.5"},
        {{4294967296, 4294967296}, 1, u'.', "412316860416 x 412316860416"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Narrow(ScaledSizeText(c.Size, c.Dpi, c.Separator)), c.Text)
            << c.Size.Width << " x " << c.Size.Height << " at " << c.Dpi;
    }
}

// Values no two pixels give still make a text, and nothing overflows.
TEST(Measure, WildSizesMakeAText) {
    const int64_t huge = std::numeric_limits<int64_t>::max();
    const int64_t least = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(Narrow(SizeText({huge, least})), "9223372036854775807 x -9223372036854775808");
    EXPECT_EQ(Narrow(SizeText({0, -3})), "0 x -3");
    EXPECT_EQ(Narrow(ScaledSizeText({huge, least}, 96, u'.')), "4294967296 x -4294967296");
    EXPECT_EQ(Narrow(ScaledSizeText({-13, 0}, 144, u'.')), "-8.7 x 0");
}

TEST(Measure, WidestDigitsKeepEverythingButTheDigits) {
    struct Case {
        std::u16string Text;
        std::u16string Widest;
    };
    const Case cases[] = {
        {u"13 \u00D7 6", u"88 \u00D7 8"},
        {u"13 \u00D7 6 (8.7 \u00D7 4 at 150 %)", u"88 \u00D7 8 (8.8 \u00D7 8 at 888 %)"},
        {u"13 \u00D7 6 (8,7 \u00D7 4 при 150 %)", u"88 \u00D7 8 (8,8 \u00D7 8 при 888 %)"},
        {u"0123456789", u"8888888888"},
        {u"", u""},
        {u"x", u"x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WidestDigitsLike(c.Text, u'8'), c.Widest) << Narrow(c.Text);
    }
    EXPECT_EQ(WidestDigitsLike(u"1920 \u00D7 1080", u'0'), u"0000 \u00D7 0000");
}
