#include "settings/autostart_command.h"

namespace {

// Lower-case letters and their upper-case forms, as Windows' case table pairs them, for the
// scripts of the program's users and their neighbours: Latin to Latin Extended-A, Greek and
// Cyrillic. Any other character has to match exactly, which at worst takes a value of this
// program for another copy's and leaves it alone. A range with Alternate set holds every
// second code point only, from First on.
struct CaseRange {
    char32_t First;
    char32_t Last;
    int Delta; // from the lower-case letter to the upper-case one
    bool Alternate;
};

constexpr CaseRange LowerCase[] = {
    {0x0061, 0x007A, -0x20, false}, // a-z
    {0x00E0, 0x00F6, -0x20, false}, // Latin-1, before the division sign
    {0x00F8, 0x00FE, -0x20, false},
    {0x00FF, 0x00FF, 0x0178 - 0x00FF, false},
    {0x0101, 0x012F, -1, true}, // Latin Extended-A: pairs, upper case first
    {0x0133, 0x0137, -1, true},
    {0x013A, 0x0148, -1, true},
    {0x014B, 0x0177, -1, true},
    {0x017A, 0x017E, -1, true},
    {0x03AC, 0x03AC, 0x0386 - 0x03AC, false}, // Greek with tonos
    {0x03AD, 0x03AF, 0x0388 - 0x03AD, false},
    {0x03B1, 0x03C1, -0x20, false}, // Greek
    {0x03C3, 0x03CB, -0x20, false},
    {0x03CC, 0x03CC, 0x038C - 0x03CC, false},
    {0x03CD, 0x03CE, 0x038E - 0x03CD, false},
    {0x0430, 0x044F, -0x20, false}, // Cyrillic
    {0x0450, 0x045F, -0x50, false},
    {0x0461, 0x0481, -1, true}, // Cyrillic pairs, upper case first
    {0x048B, 0x04BF, -1, true},
    {0x04C2, 0x04CE, -1, true},
    {0x04CF, 0x04CF, 0x04C0 - 0x04CF, false},
    {0x04D1, 0x052F, -1, true},
};

char32_t UpperCase(char32_t c) {
    for (const CaseRange& r : LowerCase) {
        if (c >= r.First && c <= r.Last && (!r.Alternate || (c - r.First) % 2 == 0)) {
            return static_cast<char32_t>(static_cast<int>(c) + r.Delta);
        }
    }
    return c;
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

std::wstring_view TrimBlanks(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// "/H" or "/h" at the end, alone or after a blank.
bool EndsInHideSwitch(std::wstring_view text) {
    const size_t n = text.size();
    return n >= 2 && text[n - 2] == L'/' && (text[n - 1] == L'H' || text[n - 1] == L'h') &&
           (n == 2 || IsBlank(text[n - 3]));
}

} // namespace

std::wstring AutoStartCommand(std::wstring_view programPath) {
    std::wstring command;
    command.reserve(programPath.size() + 5);
    command += L'"';
    command += programPath;
    command += L"\" /H";
    return command;
}

std::wstring_view AutoStartProgram(std::wstring_view value) {
    value = TrimBlanks(value);
    // Earlier versions appended the switch to a command line that could hold one already.
    while (EndsInHideSwitch(value)) {
        value = TrimBlanks(value.substr(0, value.size() - 2));
    }
    if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

bool AutoStartNames(std::wstring_view value, std::wstring_view programPath) {
    const std::wstring_view path = AutoStartProgram(value);
    if (path.size() != programPath.size()) {
        return false;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        if (UpperCase(static_cast<char32_t>(path[i])) !=
            UpperCase(static_cast<char32_t>(programPath[i]))) {
            return false;
        }
    }
    return true;
}

bool AutoStartBoxTicked(AutoStartOwner owner, int16_t autoStartSetting) {
    return owner == AutoStartOwner::ThisProgram ||
           (owner == AutoStartOwner::Nobody && autoStartSetting == 1);
}

AutoStartAction DecideAutoStart(bool ticked, bool changedInDialog, AutoStartOwner owner) {
    const bool mine = owner == AutoStartOwner::ThisProgram;
    if (ticked) {
        return owner == AutoStartOwner::Nobody || mine || changedInDialog ? AutoStartAction::Write
                                                                          : AutoStartAction::Leave;
    }
    if (owner == AutoStartOwner::Nobody) {
        return AutoStartAction::Leave; // nothing to delete
    }
    return mine || changedInDialog ? AutoStartAction::Delete : AutoStartAction::Leave;
}
