/*
 * Checks how the wording of a failure is put together from the system's text and a numeric code.
 * One table gives FailureReason a text, a code and a fallback pattern; another takes codes to
 * their printed form and to the system error whose text is asked for. The last sets the global
 * Settings.Language_id and reads back the language id that follows from it.
 */
#include "settings/settings.h"
#include "text/failure_reason.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each half of a surrogate pair becomes three bytes of its own, which is not valid UTF-8, yet
// different texts still give different bytes, so comparing the results is exact. The Cyrillic
// letter 0x041E becomes 0xD0 0x9E.
std::string Utf8(const std::u16string& text) {
    std::string out; // enough for a readable failure message: the BMP as UTF-8
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

TEST(FailureReason, TheSystemsTextAsASentenceOfItsOwn) {
    struct Case {
        std::u16string SystemText; // as FormatMessage gives it
        uint32_t Code;
        std::u16string Reason;
    };
    const Case cases[] = {
        {u"Access is denied.\r\n", 5, u"Access is denied."},
        {u"Отказано в доступе.\r\n", 5, u"Отказано в доступе."},
        {u"The media is write protected.\r\n\r\n", 19, u"The media is write protected."},
        {u"  Media is write protected \r\n", 19, u"Media is write protected."},
        {u"Access denied", 5, u"Access denied."},
        // A mark of its own stays, and no full stop comes after it.
        {u"Is the disk in the drive?\r\n", 21, u"Is the disk in the drive?"},
        {u"Not now!\r\n", 1, u"Not now!"},
        {u"Please wait\u2026\r\n", 1, u"Please wait\u2026"},
        // Lines inside it stay.
        {u"The file is in use.\r\nClose it and try again.\r\n", 32,
         u"The file is in use.\r\nClose it and try again."},
        // No text: the code, as Windows shows it.
        {u"", 1234, u"Error code 1234."},
        {u"\r\n", 5, u"Error code 5."},
        {u"", 0x88982F50, u"Error code 0x88982F50."},
    };
    for (const Case& c : cases) {
        // The pattern's %1 takes the code's text, and only where nothing but line breaks or
        // nothing at all came from the system.
        EXPECT_EQ(Utf8(FailureReason(c.SystemText, c.Code, u"Error code %1.")), Utf8(c.Reason))
            << Utf8(c.SystemText);
    }
}

TEST(FailureReason, CodesAsWindowsShowsThem) {
    struct Case {
        uint32_t Code;
        const char16_t* Text;
        uint32_t SystemError; // whose text to ask for
    };
    // Codes up to 0x7FFFFFFF print in decimal, those with the top bit set in hex. Where the upper
    // half is 0x8007 the lower half is the system error: 0x80070070 gives 0x70, which is 112. The
    // other codes come back whole.
    const Case cases[] = {
        {0, u"0", 0},
        {5, u"5", 5},
        {1223, u"1223", 1223},
        {0x7FFFFFFF, u"2147483647", 0x7FFFFFFF},
        {0x80070005, u"0x80070005", 5}, // an HRESULT that wraps a system error
        {0x80070070, u"0x80070070", 112},
        {0x88982F50, u"0x88982F50", 0x88982F50}, // the imaging component's own
        {0x8007000E, u"0x8007000E", 14},
        {0x80004005, u"0x80004005", 0x80004005},
        {0xFFFFFFFF, u"0xFFFFFFFF", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8(ErrorCodeText(c.Code)), Utf8(c.Text)) << c.Code;
        EXPECT_EQ(SystemErrorOf(c.Code), c.SystemError) << c.Code;
    }
}

TEST(FailureReason, AskedForInTheInterfacesLanguage) {
    struct Case {
        int16_t Language;
        uint16_t LanguageId;
    };
    const Case cases[] = {{0, 0x0409}, {1, 0x0419}, {2, 0x0409}, {-4, 0x0409}};
    for (const Case& c : cases) {
        Settings.Language_id = c.Language;
        EXPECT_EQ(InterfaceLanguageId(), c.LanguageId) << c.Language;
    }
    // Settings is shared by the whole test program, so the last case's -4 must not stay behind for
    // tests that run later.
    Settings.Language_id = 0;
}
