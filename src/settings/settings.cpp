#include "settings/settings.h"

#include "base/number_text.h"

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
    // Read only when the word before the value is the key and its colon. The first ten are
    // read by position whatever their words, as every older version reads them.
    bool UnderItsKey = false;
};

constexpr Field Fields[] = {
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
    // After the ten the file began with. One value that does not parse shifts the reading
    // of all later lines by a field, which would land AntiAlias's value here and turn the
    // inversion on; keyed, a ten-line file never reaches it.
    {"Invert", &SettingsRecord::Invert, nullptr, true},
};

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
    // same tells whether the run was exactly key followed by a colon.
    bool SkipWord(std::string_view key, bool& same) {
        SkipSpace();
        if (Peek() == EOF) {
            return false;
        }
        size_t length = 0;
        same = true;
        while (Peek() != EOF && !IsSpace(Peek())) {
            const int c = Take();
            const bool fits = length < key.size() ? c == static_cast<unsigned char>(key[length])
                                                  : length == key.size() && c == ':';
            same = same && fits;
            ++length;
        }
        same = same && length == key.size() + 1;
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

std::string FormatSettings(const SettingsRecord& record) {
    std::string text;
    char line[96];
    for (const Field& f : Fields) {
        if (f.Integer) {
            std::snprintf(line, sizeof line, "%s: %d\r\n", f.Key, record.*f.Integer);
        } else {
            std::snprintf(line, sizeof line, "%s: %f\r\n", f.Key,
                          static_cast<double>(record.*f.Real));
        }
        text += line;
    }
    return text;
}

void ParseSettings(SettingsRecord& record, CharSource& text) {
    Scanner scan(text);
    for (const Field& f : Fields) {
        bool keyed = false;
        if (!scan.SkipWord(f.Key, keyed)) {
            return; // end of text: every remaining field keeps its value
        }
        if (f.UnderItsKey && !keyed) {
            return; // another line's value, or another key: the field keeps its value
        }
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
