/*
 * Remembers which menu is being tracked, so that the measure and draw requests arriving while
 * TrackPopupMenuEx runs reach that menu's object.
 */
#include "framework/owner_draw.h"

#include <utility>

namespace fw {
namespace {

OwnerDrawMenu* TrackedMenu = nullptr;

} // namespace

UINT TrackOwnerDrawMenu(OwnerDrawMenu& menu, HMENU handle, UINT flags, POINT point, HWND window) {
    OwnerDrawMenu* outer = std::exchange(TrackedMenu, &menu);
    const BOOL chosen = ::TrackPopupMenuEx(handle, flags, point.x, point.y, window, nullptr);
    // Puts back the outer menu when this one was tracked from within it, otherwise null, which
    // makes both routes answer false.
    TrackedMenu = outer;
    return static_cast<UINT>(chosen);
}

bool RouteMeasureItem(MEASUREITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU || !TrackedMenu) {
        return false;
    }
    TrackedMenu->MeasureItem(item);
    return true;
}

bool RouteDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU || !TrackedMenu) {
        return false;
    }
    TrackedMenu->DrawItem(item);
    return true;
}

} // namespace fw
