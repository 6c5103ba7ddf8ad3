// Owner-drawn popup menus: while one is tracked, its owner window routes the measuring and
// drawing requests for menu items here.
#pragma once

#include <windows.h>

namespace fw {

class OwnerDrawMenu {
public:
    virtual ~OwnerDrawMenu() = default;
    virtual void MeasureItem(MEASUREITEMSTRUCT& item) = 0;
    virtual void DrawItem(const DRAWITEMSTRUCT& item) = 0;
};

// Tracks menu as a popup at point, owned by window. Returns when the menu closes, with
// TrackPopupMenuEx's answer: for TPM_RETURNCMD the chosen id (0 for none); otherwise window
// receives the chosen command as WM_COMMAND, and false means the menu could not be shown.
UINT TrackOwnerDrawMenu(OwnerDrawMenu& menu, HMENU handle, UINT flags, POINT point, HWND window);

// Used by the dialog procedure: true when a tracked menu answered the request.
bool RouteMeasureItem(MEASUREITEMSTRUCT& item);
bool RouteDrawItem(const DRAWITEMSTRUCT& item);

} // namespace fw
