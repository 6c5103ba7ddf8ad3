// Puts a part of the screen on the clipboard as a picture.
#pragma once

#include "base/geometry_types.h"

#include <windows.h>

// Copies the screen's pixels in area (screen coordinates) to the clipboard as a 24-bit
// CF_DIB, owned by owner. What lies off the screen comes out black. False when nothing was
// put on the clipboard.
bool CopyScreenToClipboard(HWND owner, const Rect& area);
