// Saving a picture of what the loupe shows in a PNG file that the user names.
#pragma once

#include "desktop/screen_copy.h"

#include <windows.h>

// Asks for a file in the standard Save As dialog, owned by owner, which opens in the user's
// Pictures folder with a name made from the time now, for PNG pictures. Writes the picture
// there whole, or says in a message box that it cannot; Cancel writes nothing.
void SavePictureAs(HWND owner, const ScreenPicture& picture);
