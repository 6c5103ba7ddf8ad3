#include "settings/settings.h"

#include "base/number_text.h"

#include <array>
#include <cstdlib>
#include <deque>
#include <string_view>

SettingsRecord Settings;

namespace {

// Stored keys are a contract with existing files: never rename them.
struct Field {
    const char* Key;
    int16_t SettingsRecord::*Integer;
    float SettingsRecord::*Real;
};

// The ten the file began with, read by position whatever their words, as every older
// version reads them.
constexpr Field PlacedFields[] = {
    {"Language_id", &SettingsRecord::Language_id, nullptr},
    {"Length", &SettingsRecord::Length, nullptr},
    {"Width", &SettingsRecord::Width, nullptr},
    {"Loupe_Form", &SettingsRecord::Loupe_Form, nullptr},
    {"Loupe_Zoom", nullptr, &SettingsRecord::Loupe_Zoom},
    {"AutoStart", &SettingsRecord::AutoStart, nullptr},
    {"HideKey", &SettingsRecord::HideKey, nullptr},
    {"ShowKey", &SettingsRecord::ShowKey, nullptr},
    {"Opacity", &SettingsRecord::Opacity, nullptr},
    {"AntiAlias", &SettingsRecord::AntiAlias, nullptr},
};

// Those added after the ten, written in this order and read only under their own words, each
// once. One value that does not parse shifts the reading of all later lines by a field, which
// would land AntiAlias's value in the eleventh and turn the inversion on; keyed, a ten-line
// file never reaches them.
constexpr Field KeyedFields[] = {
    {"Invert", &SettingsRecord::Invert, nullptr},
    {"PixelGrid", &SettingsRecord::PixelGrid, nullptr},
    {"LiveView", &SettingsRecord::LiveView, nullptr},
};
constexpr size_t KeyedCount = sizeof KeyedFields / sizeof KeyedFields[0];

bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// Reads the text as the classic "%s %d" / "%s %f" scan does, with a little look-ahead so
// that a number that does not complete leaves its characters unread.
class Scanner {
public:
    explicit Scanner(CharSource& source) : Source(source) {}

    int Peek(size_t ahead = 0) {
        while (Ahead.size() <= ahead) {
            Ahead.push_back(Source.Next());
        }
        return Ahead[ahead];
    }
    int Take() {
        const int c = Peek();
        Ahead.pop_front();
        return c;
    }
    void SkipSpace() {
        while (IsSpace(Peek())) {
            Take();
        }
    }
    // Discards a run of non-blank characters of any length; false at the end of the text.
    // keyed is the keyed field whose key, followed by a colon, the run was exactly, or null.
    bool SkipWord(const Field*& keyed) {
        SkipSpace();
        if (Peek() == EOF) {
            return false;
        }
        size_t length = 0;
        std::array<bool, KeyedCount> same;
        same.fill(true);
        while (Peek() != EOF && !IsSpace(Peek())) {
            const int c = Take();
            for (size_t k = 0; k < KeyedCount; ++k) {
                const std::string_view key = KeyedFields[k].Key;
                const bool fits = length < key.size() ? c == static_cast<unsigned char>(key[length])
                                                      : length == key.size() && c == ':';
                same[k] = same[k] && fits;
            }
            ++length;
        }
        keyed = nullptr;
        for (size_t k = 0; k < KeyedCount; ++k) {
            if (same[k] && length == std::string_view(KeyedFields[k].Key).size() + 1) {
                keyed = &KeyedFields[k];
            }
        }
        return true;
    }

    // A signed decimal integer; its low 32 bits (and so its low 16) whatever its length.
    bool ReadInteger(int32_t& value) {
        SkipSpace();
        const size_t signs = (Peek() == '-' || Peek() == '+') ? 1 : 0;
        if (!IsDigit(Peek(signs))) {
            return false;
        }
        const bool negative = signs && Take() == '-';
        uint32_t magnitude = 0;
        while (IsDigit(Peek())) {
            magnitude = magnitude * 10u + static_cast<uint32_t>(Take() - '0');
        }
        value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
        return true;
    }

    // A decimal floating-point number: sign, digits, optional fraction and exponent. The
    // value is the correctly rounded float of the whole text, however long its digit runs.
    bool ReadReal(float& value) {
        SkipSpace();
        const size_t at = (Peek() == '-' || Peek() == '+') ? 1 : 0;
        const bool startsNumber = IsDigit(Peek(at)) || (Peek(at) == '.' && IsDigit(Peek(at + 1)));
        if (!startsNumber) {
            return false;
        }
        DecimalFolder number;
        if (at && Take() == '-') {
            number.Negative();
        }
        while (IsDigit(Peek())) {
            number.IntegerDigit(static_cast<char>(Take()));
        }
        if (Peek() == '.') {
            Take();
            while (IsDigit(Peek())) {
                number.FractionDigit(static_cast<char>(Take()));
            }
        }
        if ((Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && IsDigit(Peek(2))))) {
            Take();
            if (Peek() == '-') {
                number.NegativeExponent();
            }
            if (Peek() == '-' || Peek() == '+') {
                Take();
            }
            while (IsDigit(Peek())) {
                number.ExponentDigit(static_cast<char>(Take()));
            }
        }
        value = std::strtof(number.Text().c_str(), nullptr);
        return true;
    }

private:
    CharSource& Source;
    std::deque<int> Ahead;
};

} // namespace

namespace {

void FormatField(std::string& text, const SettingsRecord& record, const Field& f) {
    char line[96];
    if (f.Integer) {
        std::snprintf(line, sizeof line, "%s: %d\r\n", f.Key, record.*f.Integer);
    } else {
        std::snprintf(line, sizeof line, "%s: %f\r\n", f.Key, static_cast<double>(record.*f.Real));
    }
    text += line;
}

// A number that does not parse leaves the field, and the text, as they are.
void ReadField(Scanner& scan, SettingsRecord& record, const Field& f) {
    if (f.Integer) {
        int32_t value = 0;
        if (scan.ReadInteger(value)) {
            record.*f.Integer = static_cast<int16_t>(static_cast<uint16_t>(value));
        }
    } else {
        float value = 0;
        if (scan.ReadReal(value)) {
            record.*f.Real = value;
        }
    }
}

} // namespace

std::string FormatSettings(const SettingsRecord& record) {
    std::string text;
    for (const Field& f : PlacedFields) {
        FormatField(text, record, f);
    }
    for (const Field& f : KeyedFields) {
        FormatField(text, record, f);
    }
    return text;
}

void ParseSettings(SettingsRecord& record, CharSource& text) {
    Scanner scan(text);
    constexpr size_t PlacedCount = sizeof PlacedFields / sizeof PlacedFields[0];
    // A keyed word counts as read once taken, whether or not its number parsed: read again,
    // a later line would win over the first, and "Invert: Invert: 1" would turn on what a
    // reader of eleven pairs left off.
    std::array<bool, KeyedCount> taken{};
    for (size_t pair = 0; pair < PlacedCount + KeyedCount; ++pair) {
        const Field* keyed = nullptr;
        if (!scan.SkipWord(keyed)) {
            return; // end of text: every remaining field keeps its value
        }
        const Field* field = pair < PlacedCount ? &PlacedFields[pair] : keyed;
        if (pair >= PlacedCount && keyed) {
            bool& wasRead = taken[static_cast<size_t>(keyed - KeyedFields)];
            if (wasRead) {
                return; // a word already read ends the reading, as any other word does
            }
            wasRead = true;
        }
        if (!field) {
            return; // another line's value, or another key: the rest keep their values
        }
        ReadField(scan, record, *field);
    }
}

void CheckSettings(SettingsRecord& record) {
    if (record.Language_id < 0 || record.Language_id > 2) {
        record.Language_id = 0;
    }
    // Written so that a NaN fails too; 1 and 8 themselves pass.
    if (!(record.Loupe_Zoom >= 1.0f && record.Loupe_Zoom <= 8.0f)) {
        record.Loupe_Zoom = 2.0f;
    }
}
