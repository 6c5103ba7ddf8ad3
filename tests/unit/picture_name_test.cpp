#include "loupe/picture_name.h"

#include <gtest/gtest.h>

#include <iterator>

TEST(PictureFileName, DateAndTimeWithLeadingZeros) {
    struct Case {
        LocalTime Time;
        std::u16string Name;
    };
    const Case cases[] = {
        {{2026, 12, 16, 14, 3, 5}, u"Oculane 2026-12-16 14.03.05.png"},
        {{2027, 1, 2, 3, 4, 5}, u"Oculane 2027-01-02 03.04.05.png"},
        {{2026, 12, 31, 23, 59, 59}, u"Oculane 2026-12-31 23.59.59.png"},
        {{2026, 1, 1, 0, 0, 0}, u"Oculane 2026-01-01 00.00.00.png"}, // midnight is hour 0
        // The years a Windows clock can show, from 1601 on; four digits at least.
        {{1601, 1, 1, 0, 0, 0}, u"Oculane 1601-01-01 00.00.00.png"},
        {{999, 6, 7, 8, 9, 10}, u"Oculane 0999-06-07 08.09.10.png"},
        {{30827, 12, 31, 23, 59, 59}, u"Oculane 30827-12-31 23.59.59.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureFileName(c.Time), c.Name) << c.Time.Year << "-" << c.Time.Month;
    }
}

// Names of this form sort as the moments they name, in any file list.
TEST(PictureFileName, NamesSortInTimeOrder) {
    const LocalTime times[] = {{2026, 9, 30, 23, 59, 59}, {2026, 10, 1, 0, 0, 0},
                               {2026, 10, 1, 9, 0, 0},    {2026, 10, 1, 10, 0, 0},
                               {2026, 10, 1, 10, 0, 1},   {2027, 1, 1, 0, 0, 0}};
    for (size_t i = 1; i < std::size(times); ++i) {
        EXPECT_LT(PictureFileName(times[i - 1]), PictureFileName(times[i])) << i;
    }
}
