#include "loupe/picture_name.h"

#include <cstdio>

std::u16string PictureFileName(const LocalTime& time) {
    char text[128]; // room for six numbers of any length an int has
    const int length =
        std::snprintf(text, sizeof text, "Oculane %04d-%02d-%02d %02d.%02d.%02d.png", time.Year,
                      time.Month, time.Day, time.Hour, time.Minute, time.Second);
    if (length < 0 || static_cast<size_t>(length) >= sizeof text) {
        return {};
    }
    // Digits and ASCII punctuation only: each byte is one UTF-16 unit.
    return std::u16string(text, text + length);
}
