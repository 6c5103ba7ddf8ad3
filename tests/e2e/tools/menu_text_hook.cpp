// The half of menu_text that runs in the program, placed there as a hook library, as screen
// readers place theirs: a menu's items can be read only in the process that holds the menu
// under Wine, not across processes as on Windows. It reads; it changes nothing.
#include "menu_text.h"

#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, int length) {
    if (length <= 0) {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// A line per item: its command id, 1 when it is owner-drawn (else 0), and its text.
std::string ReadItems(HMENU menu) {
    const int count = ::GetMenuItemCount(menu);
    if (count < 0) {
        return "error the menu could not be read";
    }
    std::string out = "ok\n";
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
            return "error item " + std::to_string(i) + " could not be read";
        }
        std::vector<wchar_t> text(info.cch + 1);
        if (info.cch > 0) {
            info.dwTypeData = text.data();
            info.cch = static_cast<UINT>(text.size());
            if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
                return "error the text of item " + std::to_string(i) + " could not be read";
            }
        }
        out += std::to_string(info.wID) + "\t" + ((info.fType & MFT_OWNERDRAW) ? "1" : "0") + "\t" +
               Utf8(text.data(), static_cast<int>(info.cch)) + "\n";
    }
    return out;
}

void Answer(const std::string& text) {
    HANDLE memory = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, MenuTextMemory);
    if (!memory) {
        return;
    }
    if (void* view = ::MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, MenuTextSize)) {
        const size_t length = text.size() < MenuTextSize - 1 ? text.size() : MenuTextSize - 1;
        char* out = static_cast<char*>(view);
        text.copy(out, length);
        out[length] = '\0';
        ::UnmapViewOfFile(view);
    }
    ::CloseHandle(memory);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    MenuTextHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = ::RegisterWindowMessageW(MenuTextRequest);
    if (code == HC_ACTION) {
        const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call.message == request) {
            const auto menu = reinterpret_cast<HMENU>(::SendMessageW(call.hwnd, MN_GETHMENU, 0, 0));
            Answer(menu ? ReadItems(menu) : "error the menu window gave no menu");
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
