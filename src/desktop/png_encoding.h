// Pictures of the screen as PNG files, encoded by the Windows Imaging Component.
#pragma once

#include "desktop/screen_copy.h"

#include <optional>
#include <string>

// The bytes of a PNG file that holds the picture exactly, or nothing when it cannot be
// encoded. COM must be ready on the calling thread (see fw::ComApartment).
std::optional<std::string> EncodePng(const ScreenPicture& picture);
