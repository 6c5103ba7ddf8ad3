// Asking Windows to leave the loupe out of screen captures. Windows 10 version 2004 and later
// do it while the desktop composes; earlier versions take the same value as WDA_MONITOR and
// capture the window as a black box; Wine answers FALSE and leaves nothing out. So the answer
// proves nothing: whether the loupe is left out is told by the captures themselves.
#pragma once

#include <windows.h>

namespace capture_exclusion {

// Asks for the window to be left out of captures; set back, it is captured again, so that
// the user's own screenshots show it, as they always did.
void Ask(HWND window);
void Drop(HWND window);

} // namespace capture_exclusion
