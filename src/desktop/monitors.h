// Where the monitors are: the virtual screen around all of them, and the one nearest to a
// point.
#pragma once

#include "base/geometry_types.h"

// The rectangle around every monitor, which may start at negative coordinates.
Rect VirtualScreen();

// The monitor nearest to point, in screen coordinates; the virtual screen if none is found.
Rect NearestMonitor(Point point);

// Where an arrow key's step takes the loupe's centre: within the virtual screen, then within
// the monitor nearest to that, so the centre never lands where no monitor shows and the
// pointer cannot go.
Point ArrowTarget(Point centre, Point step);
