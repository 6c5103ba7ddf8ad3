// Conversions between the program's own geometry types and Windows', at the edge.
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

} // namespace fw
