// The tools that act on the loupe find its window as a second start of the program does,
// and end with exit code 2 when no loupe runs.
#pragma once

#include "desktop/single_instance.h"

#include <cstdio>

inline HWND RunningLoupeOrComplain() {
    HWND loupe = FindRunningLoupe();
    if (!loupe) {
        std::fprintf(stderr, "no loupe window found\n");
    }
    return loupe;
}
