/*
 * Checks the English and Russian text tables and the lookups that read them by index or by name,
 * as code page bytes or as UTF-16. GetText and GetWideText take their language from the shared
 * Settings.Language_id, so a test sets that first and the fixture puts it back to 0 afterwards.
 * Tests that read before setting it count on that 0, which means English. The last test leaves the
 * tables alone and pins the code page conversion that the Russian texts depend on.
 */
#include "base/number_text.h"
#include "settings/settings.h"
#include "text/cp1251.h"
#include "text/string_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StringTables : public testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops at language 1 or -4 does not change the
    // texts of the next one.
    void TearDown() override { Settings.Language_id = 0; }
};

} // namespace

TEST_F(StringTables, IdsFollowTheIndexButRecord32CarriesSeven) {
    for (const StringTable* table : {&EnglishTable, &RussianTable}) {
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ((*table)[i].Id, i);
        }
        // The last of the 33 records repeats Id 7, so an Id does not identify a record; lookups go
        // by index, and GetText(32) finds this one.
        EXPECT_EQ((*table)[32].Id, 7);
    }
}

TEST_F(StringTables, TextsAreTerminatedAndZeroFilled) {
    for (const StringTable* table : {&EnglishTable, &RussianTable}) {
        for (const StringRecord& r : *table) {
            const size_t length = std::char_traits<char>::length(r.Text);
            // Strictly less: the terminator has to lie inside the record's own field.
            ASSERT_LT(length, sizeof r.Text);
            for (size_t i = length; i < sizeof r.Text; ++i) {
                ASSERT_EQ(r.Text[i], '\0') << r.Id;
            }
        }
    }
}

TEST_F(StringTables, LanguageChoosesTheTable) {
    struct Case {
        int16_t Language;
        const char* Show;
    };
    // Only 1 selects Russian; 0 and any value without a table of its own, here 2 and -4, give
    // English. The Russian text is spelled in bytes because GetText returns the table's text
    // unconverted.
    const Case cases[] = {{0, "Show"},
                          {1, "\xCF\xEE\xEA\xE0\xE7\xE0\xF2\xFC \xEB\xF3\xEF\xF3"},
                          {2, "Show"},
                          {-4, "Show"}};
    for (const Case& c : cases) {
        Settings.Language_id = c.Language;
        EXPECT_STREQ(GetText(1), c.Show) << c.Language;
        EXPECT_STREQ(GetText(0), "Oculane");
    }
}

TEST_F(StringTables, IndexOutsideTheTable) {
    EXPECT_STREQ(GetText(32), "Explanary");
    // Valid indexes run from 0 to 32; one step outside at either end gives this fixed text, in
    // either language.
    EXPECT_STREQ(GetText(33), "No Text Name!");
    EXPECT_STREQ(GetText(-1), "No Text Name!");
    Settings.Language_id = 1;
    EXPECT_STREQ(GetText(32), "");
    EXPECT_STREQ(GetText(33), "No Text Name!");
    EXPECT_EQ(std::u16string(GetWideText(1000)), u"No Text Name!");
}

// Code page 1251 bytes in the table, readable UTF-16 for the windows.
TEST_F(StringTables, RussianTextsAsCodePageBytesAndUtf16) {
    EXPECT_STREQ(RussianTable[8].Text, "\xC7\xE0\xEA\xF0\xFB\xF2\xFC");
    Settings.Language_id = 1;
    EXPECT_EQ(std::u16string(GetWideText(1)), u"Показать лупу");
    EXPECT_EQ(std::u16string(GetWideText(8)), u"Закрыть");
    EXPECT_EQ(std::u16string(GetWideText(27)), u"Сглаживание изображения");
    // WideText is handed its table, so the text is English although the language is still 1.
    EXPECT_EQ(std::u16string(WideText(EnglishTable, 25)), u"Opacity,%");
}

TEST_F(StringTables, AboutTexts) {
    // rfind with start 0 can match only at position 0, which makes it a test of the beginning. The
    // space stands after the carriage return in English and before it in Russian.
    EXPECT_EQ(std::string(EnglishTable[6].Text).rfind("Oculane.\r ", 0), 0u);
    EXPECT_EQ(std::string(RussianTable[6].Text).rfind("Oculane. \r", 0), 0u);
    EXPECT_STREQ(EnglishTable[7].Text, RussianTable[7].Text);
    EXPECT_STREQ(EnglishTable[9].Text, "Oculane");
}

TEST_F(StringTables, LanguageNamesAsWritten) {
    EXPECT_STREQ(LanguageNames[0], "English");
    EXPECT_STREQ(LanguageNames[1], "Russain");
    EXPECT_EQ(std::u16string(WideLanguageName(1)), u"Russain");
}

TEST_F(StringTables, NamedTextsInTheLanguageOfTheTables) {
    struct Case {
        int16_t Language;
        std::u16string Type;
        std::u16string Failure;
        std::u16string Code;
        std::u16string Scale;
    };
    // The path holds a %1 and the reason a %2, so a fill that searched its own output again would
    // replace those too and miss the expected text.
    const std::u16string path = u"C:\\Users\\Анна\\Pictures\\Oculane 100%1.png";
    const std::u16string reason = u"Access is denied (%2).";
    const std::u16string english = u"Cannot save the picture to " + path + u".\n\n" + reason;
    const std::u16string englishScale = u"(8.7 × 4 at 150 %)";
    const Case cases[] = {
        {0, u"PNG picture (*.png)", english, u"Error code 5.", englishScale},
        {1, u"Изображение PNG (*.png)",
         u"Не удаётся сохранить изображение в " + path + u".\n\n" + reason, u"Код ошибки 5.",
         u"(8.7 × 4 при 150 %)"},
        {2, u"PNG picture (*.png)", english, u"Error code 5.", englishScale},
        {-4, u"PNG picture (*.png)", english, u"Error code 5.", englishScale},
    };
    for (const Case& c : cases) {
        Settings.Language_id = c.Language;
        EXPECT_EQ(std::u16string(GetWideText(NamedText::PngPicture)), c.Type) << c.Language;
        // The path and the reason go in whole, whatever they hold: a %1 or %2 in them stays.
        EXPECT_EQ(FillPattern(GetWideText(NamedText::CannotSavePicture), path, reason), c.Failure)
            << c.Language;
        EXPECT_EQ(FillPattern(GetWideText(NamedText::ErrorCode), u"5"), c.Code) << c.Language;
        // The percent sign after the scale is no pattern's mark and stays as it is.
        EXPECT_EQ(FillPattern(GetWideText(NamedText::SizeInScale), u"8.7 × 4", u"150"), c.Scale)
            << c.Language;
    }
    // NamedTextCount is one past the last name, the first value without a text.
    EXPECT_EQ(std::u16string(GetWideText(static_cast<NamedText>(NamedTextCount))),
              u"No Text Name!");
}

TEST_F(StringTables, NamedTextsAreTerminatedAndZeroFilled) {
    for (const NamedTextTable* table : {&EnglishNamedTexts, &RussianNamedTexts}) {
        for (int i = 0; i < NamedTextCount; ++i) {
            const StringRecord& r = (*table)[i];
            // Here the Ids follow the index to the end, with no exception like record 32 of the
            // numbered tables.
            EXPECT_EQ(r.Id, i);
            const size_t length = std::char_traits<char>::length(r.Text);
            ASSERT_GT(length, 0u);
            ASSERT_LT(length, sizeof r.Text);
            for (size_t k = length; k < sizeof r.Text; ++k) {
                ASSERT_EQ(r.Text[k], '\0') << r.Id;
            }
        }
    }
}

TEST(CodePage1251, AlphabetRoundTrip) {
    // А to я are 64 consecutive code points; Ё and ё lie outside that run and are checked on their
    // own below.
    for (char16_t c = u'\x0410'; c <= u'\x044F'; ++c) {
        EXPECT_EQ(cp1251::ToUtf16(cp1251::FromCodePoint(c)), c);
    }
    EXPECT_EQ(cp1251::ToUtf16(cp1251::FromCodePoint(0x401)), u'\x0401');
    EXPECT_EQ(cp1251::ToUtf16(cp1251::FromCodePoint(0x451)), u'\x0451');
    EXPECT_EQ(cp1251::ToUtf16(0xB9), u'\x2116');
    EXPECT_EQ(cp1251::ToUtf16('A'), u'A');
}
