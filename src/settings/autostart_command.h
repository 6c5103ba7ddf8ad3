// The text the autostart value holds, free of Windows.
#pragma once

#include <string>
#include <string_view>

// The program's own full path in double quotes, then the hide switch: found at logon from
// any current folder, and the same text whatever switches the running program was given.
std::wstring AutoStartCommand(std::wstring_view programPath);
