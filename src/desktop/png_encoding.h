// Pictures of the screen as PNG files, encoded by the Windows Imaging Component.
#pragma once

#include "desktop/screen_copy.h"

#include <windows.h>

#include <string>

// The bytes of a PNG file that holds the picture exactly, into png; the result of the step
// that failed when it cannot be encoded. COM must be ready on the calling thread (see
// fw::ComApartment).
HRESULT EncodePng(const ScreenPicture& picture, std::string& png);
