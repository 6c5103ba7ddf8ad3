#include "desktop/capture_exclusion.h"

namespace {

// WDA_EXCLUDEFROMCAPTURE, which older headers do not name.
constexpr DWORD ExcludeFromCapture = 0x00000011;

} // namespace

namespace capture_exclusion {

void Ask(HWND window) {
    ::SetWindowDisplayAffinity(window, ExcludeFromCapture);
}

void Drop(HWND window) {
    ::SetWindowDisplayAffinity(window, WDA_NONE);
}

} // namespace capture_exclusion
