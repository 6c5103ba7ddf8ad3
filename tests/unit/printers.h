// How the project's small types print in test failures.
#pragma once

#include "base/geometry_types.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, Point p) {
    return os << "(" << p.X << ", " << p.Y << ")";
}

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
