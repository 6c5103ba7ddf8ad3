// Messages that other processes send to our windows.
#pragma once

#include <windows.h>

namespace fw {

// Lets message reach window from processes of lower integrity, which the system otherwise
// drops when this program runs elevated. Does nothing where the system has no such filter.
void AllowMessageFromLowerIntegrity(HWND window, UINT message);

} // namespace fw
