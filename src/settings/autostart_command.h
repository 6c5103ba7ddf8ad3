// The autostart value, free of Windows: the text it holds, the program it starts, and what
// OK in the options dialog does with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's own full path in double quotes, then the hide switch: found at logon from
// any current folder, and the same text whatever switches the running program was given.
std::wstring AutoStartCommand(std::wstring_view programPath);

// The path of the program a value starts: the value without the blanks around it, the hide
// switches at its end and the quotes around the path. Whatever else it holds stays, so a
// value with other arguments names no program's path.
std::wstring_view AutoStartProgram(std::wstring_view value);

// True when the value starts the program at programPath. The paths are compared as Windows
// compares file names: a letter in either case is the same letter (for the Latin, Greek and
// Cyrillic letters of Windows' case table).
bool AutoStartNames(std::wstring_view value, std::wstring_view programPath);

// Whose the value at one place in the registry is.
enum class AutoStartOwner {
    Nobody,      // there is no value
    ThisProgram, // it starts this copy of the program
    Another,     // it starts another copy, or holds something else
};

// Whether the options dialog's autostart box opens ticked: it shows whether this copy starts
// with Windows. Ticked when the value starts this copy, or when there is none and the
// settings file asks for it (AutoStart 1); clear when the value starts another copy, so
// that ticking the box takes the value over in one OK.
bool AutoStartBoxTicked(AutoStartOwner owner, int16_t autoStartSetting);

enum class AutoStartAction { Leave, Write, Delete };

// The value belongs to the copy it names, so another copy's is only replaced or deleted when
// the user changed the check box in this dialog. With the box ticked, the value is written
// when there is none, when it is this program's, or when the user ticked the box; with the
// box clear, it is deleted when it is this program's, or when the user cleared the box.
AutoStartAction DecideAutoStart(bool ticked, bool changedInDialog, AutoStartOwner owner);
