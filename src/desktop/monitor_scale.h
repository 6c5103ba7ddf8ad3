// The scale of the monitor that holds a screen pixel, as its effective DPI (96 is 100 %).
#pragma once

#include "base/geometry_types.h"
#include "framework/handles.h"

#include <windows.h>

#include <cstdint>

class MonitorScale {
public:
    MonitorScale();

    // Each monitor's own where the system has GetDpiForMonitor (Windows 8.1 on), looked up at
    // run time; the system's DPI elsewhere, or where the monitor gives none.
    uint32_t DpiAt(Point onScreen) const;

private:
    using DpiForMonitorProc = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    fw::Library Shcore;
    DpiForMonitorProc DpiForMonitor = nullptr;
};
