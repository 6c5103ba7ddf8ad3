/*
 * Finds the DPI at a screen point, asking the nearest monitor first and the system second.
 * GetDpiForMonitor is looked up at run time, so its absence just leaves the first answer empty.
 */
#include "desktop/monitor_scale.h"

#include "framework/system_library.h"
#include "loupe/behaviour.h"

namespace {

constexpr int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI: the scale the user chose for the monitor

uint32_t SystemDpi() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) {
        ::ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<uint32_t>(dpi) : 0;
}

} // namespace

MonitorScale::MonitorScale() : Shcore(fw::LoadSystemLibrary(L"shcore.dll")) {
    DpiForMonitor = fw::LibraryFunction<DpiForMonitorProc>(Shcore, "GetDpiForMonitor");
}

uint32_t MonitorScale::DpiAt(Point onScreen) const {
    std::optional<uint32_t> own;
    if (DpiForMonitor) {
        UINT x = 0, y = 0;
        HMONITOR monitor = ::MonitorFromPoint({onScreen.X, onScreen.Y}, MONITOR_DEFAULTTONEAREST);
        if (monitor && SUCCEEDED(DpiForMonitor(monitor, EffectiveDpi, &x, &y))) {
            // Windows reports the same effective DPI for both axes, so x alone is enough.
            own = x;
        }
    }
    // The system's DPI is queried only when the monitor gave none.
    return ChooseDpi(own, own ? 0 : SystemDpi());
}
