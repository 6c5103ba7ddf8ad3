// Copies of a part of the screen: into the loupe's capture, and onto the clipboard.
#pragma once

#include "base/geometry_types.h"

#include <windows.h>

// The rectangle around every monitor, which may start at negative coordinates.
Rect VirtualScreen();

// Copies the pixels of screen (a DC of the whole screen) in area (screen coordinates) to
// target at (0, 0). What lies beyond the screen is black: a copy reaching past the screen's
// edge may copy nothing at all on some systems, and target must not keep what it held before.
void CopyScreenArea(HDC target, HDC screen, const Rect& area);

// Copies the screen's pixels in area to the clipboard as a 24-bit CF_DIB, owned by owner,
// black beyond the screen as above. Another program may hold the clipboard: it is asked
// again for about 100 ms. False when nothing was put on the clipboard.
bool CopyScreenToClipboard(HWND owner, const Rect& area);
