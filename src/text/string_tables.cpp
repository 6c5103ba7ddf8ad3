/*
 * Holds the interface texts and hands them out by position. Record encodes the literals into
 * fixed-size code page 1251 records while compiling, and the first wide lookup converts them all
 * to UTF-16 in one go. A lookup turns the language into a table through TableOf, then the index
 * into a text, with a placeholder for an index out of range. The current language is read from
 * Settings at each call, so a change shows from the next lookup on, while pointers already handed
 * out keep the earlier language.
 */
#include "text/string_tables.h"

#include "settings/settings.h"
#include "text/cp1251.h"

#include <string>
#include <vector>

namespace {

// Decodes the UTF-8 of a source literal and stores it in code page 1251, at compile time.
constexpr StringRecord Record(int32_t id, const char* utf8) {
    // The empty braces zero the whole text, so the loop below never has to write a terminator.
    StringRecord r{id, {}};
    size_t out = 0;
    for (size_t i = 0; utf8[i] != 0;) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = lead;
        int extra = 0;
        // The lead byte tells how many continuation bytes follow, and the mask keeps just its
        // share of the character's bits.
        if (lead >= 0xF0) {
            cp = lead & 0x07u;
            extra = 3;
        } else if (lead >= 0xE0) {
            cp = lead & 0x0Fu;
            extra = 2;
        } else if (lead >= 0xC0) {
            cp = lead & 0x1Fu;
            extra = 1;
        }
        ++i;
        // Each continuation byte adds six bits. The letter П is D0 9F: 0xD0 & 0x1F is 0x10,
        // shifted by six 0x400, and with 0x1F from the second byte 0x41F, which FromCodePoint
        // stores as 0xCF.
        for (; extra > 0; --extra, ++i) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
        }
        // At most 199 characters fit, which leaves the last byte zero as the terminator. The limit
        // counts stored bytes, one per character, not the UTF-8 bytes of the literal. Reaching the
        // throw in a constant table stops the build.
        if (out + 1 >= sizeof r.Text) {
            throw "text longer than its record";
        }
        r.Text[out++] = static_cast<char>(cp1251::FromCodePoint(cp));
    }
    return r;
}

// The About box's second line; the same bytes in both languages.
constexpr const char* Credits = "(c) 2026 The Oculane developers";

} // namespace

// Lookups go by position and ignore the Id: the last record carries Id 7 but is reached at index
// 32, while index 7 gives Credits.
constexpr StringTable EnglishTable{{
    Record(0, "Oculane"),
    Record(1, "Show"),
    Record(2, "Options"),
    Record(3, "Help"),
    Record(4, "About"),
    Record(5, "Exit"),
    Record(6, "Oculane.\r Home page: https://oculane.example/ E-mail: support@oculane.example"),
    Record(7, Credits),
    Record(8, "OK"),
    Record(9, "Oculane"),
    Record(10, "Options"),
    Record(11, "OK"),
    Record(12, "Program language"),
    Record(13, "Loupe width"),
    Record(14, "Loupe length"),
    Record(15, "Loupe shape"),
    Record(16, "Rectangle"),
    Record(17, "Circle"),
    Record(18, "Zoom"),
    Record(19, "Autostart with Windows"),
    Record(20, "Cancel"),
    Record(21, "Help"),
    Record(22, "Show"),
    Record(23, "Hide"),
    Record(24, ""),
    Record(25, "Opacity,%"),
    Record(26, "Hot keys:"),
    Record(27, "Antialias"),
    Record(28, "None"),
    Record(29, "Simple"),
    Record(30, "Complex"),
    Record(31, "Heart"),
    Record(7, "Explanary"),
}};

// Must keep the order of EnglishTable, since one index serves both languages.
constexpr StringTable RussianTable{{
    Record(0, "Oculane"),
    Record(1, "Показать лупу"),
    Record(2, "Настройки"),
    Record(3, "Помощь"),
    Record(4, "О программе.."),
    Record(5, "Выход"),
    Record(6, "Oculane. \rСтраница программы: https://oculane.example/ E-mail: "
              "support@oculane.example"),
    Record(7, Credits),
    Record(8, "Закрыть"),
    Record(9, "Oculane"),
    Record(10, "Настройки"),
    Record(11, "Сохранить"),
    Record(12, "Язык программы"),
    Record(13, "Ширина лупы"),
    Record(14, "Длина лупы"),
    Record(15, "Форма лупы"),
    Record(16, "Прямоугольная"),
    Record(17, "Круглая"),
    Record(18, "Увеличение"),
    Record(19, "Старт вместе с системой"),
    Record(20, "Отменить"),
    Record(21, "Помощь"),
    Record(22, "Показать"),
    Record(23, "Скрыть"),
    Record(24, ""),
    Record(25, "Прозрачность,%"),
    Record(26, "Горячие клавиши:"),
    Record(27, "Сглаживание изображения"),
    Record(28, "Не делать"),
    Record(29, "Простое"),
    Record(30, "Улучшенное"),
    Record(31, "Сердечко"),
    Record(7, ""),
}};

// The order is that of the NamedText enumerators, whose values are used as indexes. A record too
// many does not compile, but one too few does, and leaves an empty text at the end. The Russian
// table needs the same order and the same placeholders.
constexpr NamedTextTable EnglishNamedTexts{{
    Record(0, "PNG picture (*.png)"),
    Record(1, "Cannot save the picture to %1.\n\n%2"),
    Record(2, "Error code %1."),
    Record(3, "The hot keys ALT + %1 (show) and ALT + %2 (hide) will not work: Windows did not "
              "let Oculane watch the keyboard. Use the tray icon's menu."),
    Record(4, "The hot key ALT + %1 (show) will not work: Windows did not let Oculane watch the "
              "keyboard. Use the tray icon's menu."),
    Record(5, "The hot key ALT + %1 (hide) will not work: Windows did not let Oculane watch the "
              "keyboard. Use the tray icon's menu."),
    Record(6, "(%1 at %2 %)"),
}};

constexpr NamedTextTable RussianNamedTexts{{
    Record(0, "Изображение PNG (*.png)"),
    Record(1, "Не удаётся сохранить изображение в %1.\n\n%2"),
    Record(2, "Код ошибки %1."),
    Record(3, "Горячие клавиши ALT + %1 (показать) и ALT + %2 (скрыть) не будут работать: Windows "
              "не дала Oculane следить за клавиатурой. Пользуйтесь меню значка в области "
              "уведомлений."),
    Record(4, "Горячая клавиша ALT + %1 (показать) не будет работать: Windows не дала Oculane "
              "следить за клавиатурой. Пользуйтесь меню значка в области уведомлений."),
    Record(5, "Горячая клавиша ALT + %1 (скрыть) не будет работать: Windows не дала Oculane "
              "следить за клавиатурой. Пользуйтесь меню значка в области уведомлений."),
    Record(6, "(%1 при %2 %)"),
}};

const char LanguageNames[2][200] = {"English", "Russain"};

namespace {

constexpr char NoText[] = "No Text Name!";

// The tables converted once; the strings never move, so the pointers stay valid.
struct WideTables {
    std::vector<std::u16string> English;
    std::vector<std::u16string> Russian;
    std::vector<std::u16string> EnglishNamed;
    std::vector<std::u16string> RussianNamed;
    std::u16string Names[2];
    std::u16string None;

    WideTables() {
        // The growing vectors may move their strings, but only in this constructor, before a
        // pointer to any of them is handed out. Each conversion stops at the record's first NUL,
        // so the zero filling is not carried over.
        for (int i = 0; i < StringCount; ++i) {
            English.push_back(cp1251::ToUtf16(EnglishTable[i].Text));
            Russian.push_back(cp1251::ToUtf16(RussianTable[i].Text));
        }
        for (int i = 0; i < NamedTextCount; ++i) {
            EnglishNamed.push_back(cp1251::ToUtf16(EnglishNamedTexts[i].Text));
            RussianNamed.push_back(cp1251::ToUtf16(RussianNamedTexts[i].Text));
        }
        Names[0] = cp1251::ToUtf16(LanguageNames[0]);
        Names[1] = cp1251::ToUtf16(LanguageNames[1]);
        None = cp1251::ToUtf16(NoText);
    }
};

// Built at the first wide lookup and kept until the program exits. The tables it reads are
// compile-time constants, so it does not depend on the order in which other globals are
// initialised.
const WideTables& Wide() {
    static const WideTables tables;
    return tables;
}

bool InRange(int32_t index) {
    return index >= 0 && index < StringCount;
}

} // namespace

const StringTable& TableOf(int32_t language) {
    return language == 1 ? RussianTable : EnglishTable;
}

const StringTable& CurrentTable() {
    return TableOf(Settings.Language_id);
}

const char* GetText(int32_t index) {
    // The pointer leads straight into the constant table, so the bytes are in code page 1251, not
    // UTF-8.
    return InRange(index) ? CurrentTable()[index].Text : NoText;
}

const char16_t* WideText(const StringTable& table, int32_t index) {
    if (!InRange(index)) {
        return Wide().None.c_str();
    }
    // The table is recognised by its address, not its contents: a copy of RussianTable passed here
    // would get the English texts.
    const auto& texts = &table == &RussianTable ? Wide().Russian : Wide().English;
    return texts[index].c_str();
}

const char16_t* GetWideText(int32_t index) {
    return WideText(CurrentTable(), index);
}

const char16_t* WideLanguageName(int32_t language) {
    // Any value but 1 gives the first name, so an odd language number cannot index past the two.
    return language == 1 ? Wide().Names[1].c_str() : Wide().Names[0].c_str();
}

const char16_t* WideText(int32_t language, NamedText text) {
    // As an unsigned number a negative value becomes a huge one, so the single comparison with
    // size() below covers both ends of the range.
    const auto index = static_cast<size_t>(text);
    const auto& texts =
        &TableOf(language) == &RussianTable ? Wide().RussianNamed : Wide().EnglishNamed;
    return index < texts.size() ? texts[index].c_str() : Wide().None.c_str();
}

const char16_t* GetWideText(NamedText text) {
    return WideText(Settings.Language_id, text);
}
