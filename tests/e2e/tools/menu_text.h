// What menu_text and the hook library it places in the program share: the message that asks
// for the open menu's items and the memory the answer comes back in.
#pragma once

#include <windows.h>

// Sent to the open menu's window; the hook answers it in the menu's own thread.
constexpr wchar_t MenuTextRequest[] = L"OculaneMenuTextRequest";
// Named memory of MenuTextSize bytes, created by menu_text, filled by the hook with a
// NUL-terminated UTF-8 answer: "ok\n" and a line per item, or "error <what>".
constexpr wchar_t MenuTextMemory[] = L"Local\\OculaneMenuText";
constexpr DWORD MenuTextSize = 64 * 1024;
// The hook procedure's name in the library, a WH_CALLWNDPROC hook.
constexpr char MenuTextHookName[] = "MenuTextHook";
