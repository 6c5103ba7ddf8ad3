/*
 * Reads the monitor layout afresh from Windows on each call, so a changed arrangement counts at
 * once.
 */
#include "desktop/monitors.h"

#include "loupe/behaviour.h"

#include <windows.h>

Rect VirtualScreen() {
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    // With two 1920-wide monitors, the second left of the primary, left is -1920 and right is
    // -1920 + 3840 = 1920.
    return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

Rect NearestMonitor(Point point) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(::MonitorFromPoint({point.X, point.Y}, MONITOR_DEFAULTTONEAREST),
                           &info)) {
        return VirtualScreen();
    }
    const RECT& r = info.rcMonitor;
    return {r.left, r.top, r.right, r.bottom};
}

Point ArrowTarget(Point centre, Point step) {
    const Point inScreen = StepCentre(centre, step, VirtualScreen());
    // The zero step adds no movement; this call only applies the monitor's bounds.
    return StepCentre(inScreen, {}, NearestMonitor(inScreen));
}
