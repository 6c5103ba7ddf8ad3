// The interface texts in English and Russian, looked up by position in the table of the
// current language.
#pragma once

#include <array>
#include <cstdint>

struct StringRecord {
    int32_t Id;
    char Text[200]; // NUL-terminated, zero-filled; Russian texts in code page 1251
};

constexpr int StringCount = 33;
using StringTable = std::array<StringRecord, StringCount>;

extern const StringTable EnglishTable;
extern const StringTable RussianTable;

// Indexed by Language_id; there is no entry for other values.
extern const char LanguageNames[2][200];

// The table of a language: Russian for 1, English for every other value.
const StringTable& TableOf(int32_t language);
// The table of Language_id.
const StringTable& CurrentTable();

// The text at index in the current table, or "No Text Name!" outside 0 to 32.
const char* GetText(int32_t index);

// The same text as UTF-16, for the wide-character window functions. Valid for the run.
const char16_t* GetWideText(int32_t index);
const char16_t* WideText(const StringTable& table, int32_t index);
const char16_t* WideLanguageName(int32_t language);

// Texts that came after the 33 records, looked up by name rather than by position; each is
// in both languages, and Language_id picks one as it picks the table above.
enum class NamedText : int32_t {
    PngPicture,        // the file type offered when the loupe's view is saved
    CannotSavePicture, // the view could not be written: %1 the file's path, %2 the reason
    ErrorCode,         // a reason the system has no text for: %1 its code
    HotKeysLost,       // the keyboard hook could not be set: %1 the show key, %2 the hide key
    ShowKeyLost,       // the same with a show key only: %1 the show key
    HideKeyLost,       // the same with a hide key only: %1 the hide key
    SizeInScale,       // a measured size in the monitor's scale: %1 the size, %2 the percent
};
constexpr int NamedTextCount = 7;
using NamedTextTable = std::array<StringRecord, NamedTextCount>;

extern const NamedTextTable EnglishNamedTexts;
extern const NamedTextTable RussianNamedTexts;

// The text in the current language, as UTF-16. Valid for the run.
const char16_t* GetWideText(NamedText text);
// The text in a language, chosen as TableOf chooses the table.
const char16_t* WideText(int32_t language, NamedText text);
