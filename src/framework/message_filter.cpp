#include "framework/message_filter.h"

namespace fw {

void AllowMessageFromLowerIntegrity(HWND window, UINT message) {
    // Looked up at run time: systems before Windows 7 lack the function and need none.
    using Filter = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    static const auto filter = reinterpret_cast<Filter>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")));
    if (filter) {
        filter(window, message, MSGFLT_ALLOW, nullptr);
    }
}

} // namespace fw
