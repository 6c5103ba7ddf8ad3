// The tray icon's popup menu: owner-drawn items with an icon in a grey column, built afresh
// each time it opens and released when it closes.
#pragma once

#include "framework/handles.h"
#include "framework/owner_draw.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

struct TrayMenuItem {
    int32_t Kind = 0;      // 0 text item, 1 separator
    wchar_t Text[60] = {}; // NUL-terminated; a longer text is cut
    HICON Icon = nullptr;  // text items only; may be null
};

class TrayMenu final : public fw::OwnerDrawMenu {
public:
    TrayMenu();
    ~TrayMenu() override;

    HMENU Handle() const { return Menu.Get(); }

    void AppendTextItem(UINT id, const wchar_t* text, HICON icon);
    void AppendSeparator(UINT id);
    void MeasureItem(MEASUREITEMSTRUCT& item) override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    // Destroys the menu, then frees its records.
    void ReleaseItems();

private:
    void Append(UINT id, std::unique_ptr<TrayMenuItem> record);

    // The menu's items point into these records: declared first, so the menu goes first.
    std::vector<std::unique_ptr<TrayMenuItem>> Records;
    fw::Menu Menu;
};

// Builds the loupe's menu (Show, Options, Help, About, a separator, Exit) in the current
// language, tracks it for owner with its bottom-right corner at `at`, and releases it with its
// icons when it closes; the chosen command then goes to owner as WM_COMMAND. True when the menu
// closed by itself: nothing was chosen, no button or key reached it, and no other program came to
// the front.
bool TrackLoupeMenu(HWND owner, POINT at);

// The menu for a right click on the tray icon. The click also activates the notification
// area, and on some systems that focus change reaches the program only after the menu has
// opened, which then closes at once. A menu that closed by itself opens once more, at the same
// place, unless the session is ending. One menu at a time: a request while one is open (its loop
// passes on the icon's notifications) does nothing.
void ShowLoupeMenu(HWND owner);
