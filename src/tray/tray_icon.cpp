#include "tray/tray_icon.h"

#include "framework/application.h"
#include "framework/message_filter.h"
#include "res/resource.h"

#include <shellapi.h>

#include <cstring>
#include <utility>

// The 32-bit release binary sends the record in its documented 488-byte form.
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAA_V2_SIZE == 488);

namespace {

// The record in its version-2 layout: the 128-byte tip, and 488 bytes in all on 32-bit.
NOTIFYICONDATAA Request(HWND window, UINT id) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V2_SIZE;
    data.hWnd = window;
    data.uID = id;
    return data;
}

} // namespace

BOOL AddTrayIcon(HWND window, UINT id, HICON icon, const char* tip) {
    NOTIFYICONDATAA data = Request(window, id);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAYNOTIFY;
    data.hIcon = icon;
    if (tip) {
        // A longer tip is cut to what the field holds.
        std::strncpy(data.szTip, tip, sizeof data.szTip - 1);
    }
    const BOOL added = ::Shell_NotifyIconA(NIM_ADD, &data);
    if (icon) {
        ::DestroyIcon(icon);
    }
    return added;
}

void RemoveTrayIcon(HWND window, UINT id) {
    NOTIFYICONDATAA data = Request(window, id);
    ::Shell_NotifyIconA(NIM_DELETE, &data);
}

HICON LoadTrayPicture() {
    return static_cast<HICON>(
        ::LoadImageW(fw::Application::Current().Instance(), MAKEINTRESOURCEW(IDI_TRAY), IMAGE_ICON,
                     ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
}

UINT TaskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void ListenForTaskbarCreated(HWND window) {
    fw::AllowMessageFromLowerIntegrity(window, TaskbarCreatedMessage());
}

void TrayIcon::Add(HWND window, std::string tip) {
    Window = window;
    Tip = std::move(tip);
    // The tray shows a small icon: load the picture made for that size.
    HICON picture = LoadTrayPicture();
    if (!picture) {
        fw::ShowMessage(L"Cannot load icon!");
    }
    ListenForTaskbarCreated(window);
    if (!AddTrayIcon(window, TRAY_ICON_ID, picture, Tip.c_str())) {
        fw::ShowMessage(L"Can't add icon to taskbar notifcation area!");
    }
}

void TrayIcon::AddAgain() {
    if (Window) {
        AddTrayIcon(Window, TRAY_ICON_ID, LoadTrayPicture(), Tip.c_str());
    }
}

void TrayIcon::Remove() {
    if (Window) {
        RemoveTrayIcon(std::exchange(Window, nullptr), TRAY_ICON_ID);
    }
}
