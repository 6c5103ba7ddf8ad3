// The file name that saving the loupe's view suggests, free of Windows.
#pragma once

#include <string>

// A moment in local time, as the clock shows it.
struct LocalTime {
    int Year = 0;
    int Month = 0; // 1 to 12
    int Day = 0;
    int Hour = 0; // 0 to 23
    int Minute = 0;
    int Second = 0;
};

// "Oculane 2026-12-16 14.03.05.png" for a picture taken at that moment. The time has dots,
// since a file name may not hold colons, and names of this form sort in time order.
std::u16string PictureFileName(const LocalTime& time);
