#include "tray/tray_menu.h"

#include "desktop/session_end.h"
#include "framework/application.h"
#include "framework/geometry.h"
#include "framework/wide.h"
#include "res/resource.h"
#include "text/string_tables.h"
#include "tray/menu_commands.h"
#include "tray/menu_layout.h"

#include <cwchar>

namespace {

constexpr COLORREF Grey = RGB(155, 155, 155);

const TrayMenuItem* RecordOf(ULONG_PTR data) {
    return reinterpret_cast<const TrayMenuItem*>(data);
}

} // namespace

TrayMenu::TrayMenu() : Menu(::CreatePopupMenu()) {}

TrayMenu::~TrayMenu() = default;

void TrayMenu::AppendTextItem(UINT id, const wchar_t* text, HICON icon) {
    auto record = std::make_unique<TrayMenuItem>();
    std::wcsncpy(record->Text, text, std::size(record->Text) - 1);
    record->Icon = icon;
    Append(id, std::move(record));
}

void TrayMenu::AppendSeparator(UINT id) {
    auto record = std::make_unique<TrayMenuItem>();
    record->Kind = 1;
    Append(id, std::move(record));
}

void TrayMenu::Append(UINT id, std::unique_ptr<TrayMenuItem> record) {
    ::AppendMenuW(Menu.Get(), MF_OWNERDRAW, id, nullptr);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    // The item draws itself, yet keeps its text in the menu too: that is what a screen
    // reader reads. The separator has none.
    info.fMask = MIIM_FTYPE | MIIM_DATA | (record->Text[0] != L'\0' ? MIIM_STRING : 0);
    info.fType = MFT_OWNERDRAW;
    info.dwTypeData = record->Text;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(record.get());
    ::SetMenuItemInfoW(Menu.Get(), id, FALSE, &info);
    Records.push_back(std::move(record));
}

void TrayMenu::ReleaseItems() {
    Menu.Reset();
    Records.clear();
}

// Measured in the default font of the loupe window's DC, not in the menu font.
void TrayMenu::MeasureItem(MEASUREITEMSTRUCT& item) {
    const TrayMenuItem* record = RecordOf(item.itemData);
    ItemSize size = SeparatorSize;
    if (record && record->Kind == 0) {
        HWND window = fw::Application::Current().MainWindow();
        const fw::WindowDc dc(window, ::GetDC(window));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc.Get(), record->Text, static_cast<int>(std::wcslen(record->Text)),
                                &extent);
        size = MeasureTextItem(extent.cx, extent.cy);
    }
    item.itemWidth = static_cast<UINT>(size.Width);
    item.itemHeight = static_cast<UINT>(size.Height);
}

void TrayMenu::DrawItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const Rect bounds = fw::FromRECT(item.rcItem);
    const RECT whole = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool drawEntire = (item.itemAction & ODA_DRAWENTIRE) != 0;
    const bool selectionChanged = (item.itemAction & ODA_SELECT) != 0;

    if (drawEntire) {
        const fw::Brush menu(::CreateSolidBrush(::GetSysColor(COLOR_MENU)));
        ::FillRect(dc, &whole, menu.Get());
    }
    const TrayMenuItem* record = RecordOf(item.itemData);
    if (!record) {
        return;
    }
    const fw::Brush grey(::CreateSolidBrush(Grey));
    const fw::Brush menu(::CreateSolidBrush(::GetSysColor(COLOR_MENU)));
    const fw::Brush highlight(::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT)));
    const fw::Brush highlightText(::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHTTEXT)));
    const RECT column = fw::ToRECT(IconColumn(bounds));

    if (record->Kind == 0) {
        if (!selected && selectionChanged) {
            ::FillRect(dc, &whole, menu.Get());
            ::SetTextColor(dc, ::GetSysColor(COLOR_MENUTEXT));
        }
        ::FillRect(dc, &column, grey.Get());
        if (selected && (drawEntire || selectionChanged)) {
            ::FillRect(dc, &whole, highlight.Get());
            ::FrameRect(dc, &whole, highlightText.Get());
            ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
            ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
        }
        const Point text = TextOrigin(bounds);
        ::TextOutW(dc, text.X, text.Y, record->Text, static_cast<int>(std::wcslen(record->Text)));
        if (record->Icon) {
            const Point icon = IconOrigin(bounds);
            ::DrawStateW(dc, grey.Get(), nullptr, reinterpret_cast<LPARAM>(record->Icon), 0, icon.X,
                         icon.Y, MenuIconSize, MenuIconSize, DST_ICON | DSS_NORMAL);
        }
    } else if (record->Kind == 1) {
        ::FillRect(dc, &column, grey.Get());
        const fw::Pen pen(::CreatePen(PS_SOLID, 1, Grey));
        const fw::ScopedSelect use(dc, pen.Get());
        const Line line = SeparatorLine(bounds);
        ::MoveToEx(dc, line.From.X, line.From.Y, nullptr);
        ::LineTo(dc, line.To.X, line.To.Y);
    }
}

namespace {

bool MenuActedOn = false; // a button or a key reached the loop of the menu being tracked
bool MenuShown = false;   // a tray menu is being tracked, perhaps opened once more

LRESULT CALLBACK WatchMenuLoop(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && IsMenuAction(reinterpret_cast<const MSG*>(lParam)->message)) {
        MenuActedOn = true;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Another program's window in front: the user switched to it.
bool AnotherProgramInFront() {
    HWND front = ::GetForegroundWindow();
    DWORD process = 0;
    if (!front || front == ::GetDesktopWindow() || !::GetWindowThreadProcessId(front, &process)) {
        return false;
    }
    return process != ::GetCurrentProcessId();
}

} // namespace

bool TrackLoupeMenu(HWND owner, POINT at) {
    // Each menu loads its own copies at the size it draws them: a shared icon could be the
    // larger copy the window icon already loaded.
    auto icon = [](int id) {
        return fw::Icon(static_cast<HICON>(::LoadImageW(fw::Application::Current().Instance(),
                                                        MAKEINTRESOURCEW(id), IMAGE_ICON,
                                                        MenuIconSize, MenuIconSize, 0)));
    };
    const fw::Icon app = icon(IDI_APP), wrench = icon(IDI_WRENCH), help = icon(IDI_HELP),
                   about = icon(IDI_ABOUT), exit = icon(IDI_EXIT);
    TrayMenu menu;
    menu.AppendTextItem(ID_MENU_SHOW, fw::Wide(GetWideText(1)), app.Get());
    menu.AppendTextItem(ID_MENU_OPTIONS, fw::Wide(GetWideText(2)), wrench.Get());
    menu.AppendTextItem(ID_MENU_HELP, fw::Wide(GetWideText(3)), help.Get());
    menu.AppendTextItem(ID_MENU_ABOUT, fw::Wide(GetWideText(4)), about.Get());
    menu.AppendSeparator(ID_MENU_SEPARATOR);
    menu.AppendTextItem(ID_MENU_EXIT, fw::Wide(GetWideText(5)), exit.Get());

    ::SetForegroundWindow(owner);
    MenuActedOn = false;
    const fw::Hook watch(
        ::SetWindowsHookExW(WH_MSGFILTER, WatchMenuLoop, nullptr, ::GetCurrentThreadId()));
    // The chosen id comes back rather than as a message, so that a choice the loop saw no
    // button or key for (touch, pen, an accessibility tool) still counts as one.
    const UINT chosen = fw::TrackOwnerDrawMenu(menu, menu.Handle(),
                                               TPM_RIGHTBUTTON | TPM_RIGHTALIGN | TPM_BOTTOMALIGN |
                                                   TPM_VERPOSANIMATION | TPM_RETURNCMD,
                                               at, owner);
    if (chosen != 0) {
        ::PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    }
    // A menu of a notification-area icon needs its owner to get a message after it closes;
    // otherwise a click elsewhere may leave it open, or the next one may not open.
    ::PostMessageW(owner, WM_NULL, 0, 0);
    menu.ReleaseItems();
    return ClosedByItself({chosen, static_cast<bool>(watch), MenuActedOn, AnotherProgramInFront()});
}

void ShowLoupeMenu(HWND owner) {
    if (MenuShown) {
        return; // the open menu's items must outlive its loop
    }
    MenuShown = true;
    // Opened again at the place of the first, not where the mouse has gone since: the user may
    // be clicking an item of the menu they saw, and the same item must be under the mouse.
    POINT at{};
    ::GetCursorPos(&at);
    if (TrackLoupeMenu(owner, at) && !NestedRunsEnded()) {
        // Between the two the loupe window holds the mouse, so that a click made on the menu
        // meanwhile waits in its queue for the menu opened again rather than going to the
        // window beneath.
        const bool hold = ::GetCapture() == nullptr;
        if (hold) {
            ::SetCapture(owner);
        }
        TrackLoupeMenu(owner, at);
        if (hold && ::GetCapture() == owner) {
            ::ReleaseCapture();
        }
    }
    MenuShown = false;
}
