// The Cyrillic code page the Russian table is stored in, and its conversion to UTF-16 so the
// interface reads correctly whatever the system's ANSI code page is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp1251 {

// The UTF-16 unit of one code-page byte.
char16_t ToUtf16(unsigned char byte);

std::u16string ToUtf16(std::string_view bytes);

// Compile-time encoding of the UTF-8 texts written in the source. Only ASCII, the Russian
// alphabet and the few signs the tables use are accepted; anything else fails the build.
constexpr unsigned char FromCodePoint(uint32_t cp) {
    if (cp < 0x80) {
        return static_cast<unsigned char>(cp);
    }
    if (cp >= 0x410 && cp <= 0x44F) {
        return static_cast<unsigned char>(0xC0 + (cp - 0x410));
    }
    switch (cp) {
    case 0x401: // Ё
        return 0xA8;
    case 0x451: // ё
        return 0xB8;
    case 0xA9: // ©
        return 0xA9;
    case 0xAB: // «
        return 0xAB;
    case 0xBB: // »
        return 0xBB;
    case 0x2014: // —
        return 0x97;
    case 0x2013: // –
        return 0x96;
    default:
        throw "character outside the table's code page";
    }
}

} // namespace cp1251
