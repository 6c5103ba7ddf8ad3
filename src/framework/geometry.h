// Conversions between the program's own geometry types and Windows', at the edge, and the
// shape of a bitmap's pixels.
#pragma once

#include "base/geometry_types.h"

#include <windows.h>

namespace fw {

inline RECT ToRECT(const Rect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}

inline Rect FromRECT(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The header of a top-down device-independent bitmap of cx x cy pixels and bitCount bits a
// pixel, uncompressed.
inline BITMAPINFO TopDownDib(int cx, int cy, WORD bitCount) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace fw
