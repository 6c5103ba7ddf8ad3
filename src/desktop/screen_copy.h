// Copies of a part of the screen: into the loupe's capture, as a picture of its own, and
// onto the clipboard; and a line of text onto the clipboard.
#pragma once

#include "base/geometry_types.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Copies the pixels of screen (a DC of the whole screen) in area (screen coordinates) to
// target at (0, 0). What lies beyond the screen is black: a copy reaching past the screen's
// edge may copy nothing at all on some systems, and target must not keep what it held before.
void CopyScreenArea(HDC target, HDC screen, const Rect& area);

// A picture of a part of the screen as a 24-bit device-independent bitmap: blue, green, red
// in each pixel, the rows bottom-up as the clipboard's readers expect them, each padded to a
// multiple of four bytes.
struct ScreenPicture {
    BITMAPINFOHEADER Header{};
    std::vector<BYTE> Bits;

    int Width() const { return Header.biWidth; }
    int Height() const { return Header.biHeight; }
    size_t Stride() const { return (static_cast<size_t>(Width()) * 3 + 3) & ~size_t{3}; }
    // The row y pixels from the top.
    const BYTE* Row(int y) const { return Bits.data() + Stride() * (Height() - 1 - y); }
};

// The screen's pixels in area (screen coordinates), black beyond the screen as above.
// Nothing when the picture cannot be taken: an empty or a huge area, or no memory for it.
// shown: a window drawn over the copy within its shape as it draws itself, while it is
// visible: the screen's copies may leave it out, or show it late.
std::optional<ScreenPicture> CaptureScreenPicture(const Rect& area, HWND shown = nullptr);

// Copies the screen's pixels in area to the clipboard as a 24-bit CF_DIB, owned by owner,
// black beyond the screen as above. Another program may hold the clipboard: it is asked
// again for about 100 ms. False when nothing was put on the clipboard.
bool CopyScreenToClipboard(HWND owner, const Rect& area, HWND shown = nullptr);

// Puts text on the clipboard as CF_UNICODETEXT, owned by owner, asking a clipboard that
// another program holds again for about 100 ms as above. False when nothing was put there.
bool CopyTextToClipboard(HWND owner, std::u16string_view text);
