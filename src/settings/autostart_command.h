// The text the autostart value holds, free of Windows.
#pragma once

#include <string>
#include <string_view>

// The program's own full path in double quotes, then the hide switch: found at logon from
// any current folder, and the same text whatever switches the running program was given.
std::wstring AutoStartCommand(std::wstring_view programPath);

// The program an autostart value names: the text without the hide switch at its end and the
// quotes around the path, and without blanks around either; a value written by hand without
// quotes or switch gives its path as well. The path is returned as written: whether it names a
// given program is for Windows to say, which ignores case in paths.
std::wstring_view ProgramOfAutoStartCommand(std::wstring_view command);
