#include "text/measure_line.h"

#include <gtest/gtest.h>

#include <string>

TEST(MeasureLine, TheSizeAndItsScaleInTheLanguage) {
    struct Case {
        MeasuredSize Size;
        uint32_t Dpi;
        int32_t Language;
        std::u16string Line;
    };
    const Case cases[] = {
        {{13, 6}, 96, 0, u"13 × 6"},
        {{13, 6}, 96, 1, u"13 × 6"},
        {{13, 6}, 0, 0, u"13 × 6"}, // no DPI known: the size alone
        {{13, 6}, 0, 1, u"13 × 6"},
        {{13, 6}, 144, 0, u"13 × 6 (8.7 × 4 at 150 %)"},
        {{13, 6}, 144, 1, u"13 × 6 (8,7 × 4 при 150 %)"},
        {{13, 6}, 120, 0, u"13 × 6 (10.4 × 4.8 at 125 %)"},
        {{13, 6}, 120, 1, u"13 × 6 (10,4 × 4,8 при 125 %)"},
        {{13, 6}, 192, 0, u"13 × 6 (6.5 × 3 at 200 %)"},
        {{13, 6}, 192, 1, u"13 × 6 (6,5 × 3 при 200 %)"},
        // 0.75 and 2.25 at 133.3 %: halves go up, and so does the percent's 112.5 at 108.
        {{1, 3}, 128, 0, u"1 × 3 (0.8 × 2.3 at 133 %)"},
        {{1, 3}, 128, 1, u"1 × 3 (0,8 × 2,3 при 133 %)"},
        {{100, 1}, 108, 0, u"100 × 1 (88.9 × 0.9 at 113 %)"},
        {{1, 1}, 96, 0, u"1 × 1"},
        // Languages without texts of their own speak English, as every text does.
        {{13, 6}, 144, 2, u"13 × 6 (8.7 × 4 at 150 %)"},
        {{13, 6}, 144, -4, u"13 × 6 (8.7 × 4 at 150 %)"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(MeasureLineText(c.Size, c.Dpi, c.Language) == c.Line)
            << c.Size.Width << " x " << c.Size.Height << " at " << c.Dpi << ", language "
            << c.Language;
    }
}
