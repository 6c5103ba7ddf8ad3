// Reads the items of the running program's open popup menu, for the end-to-end tests, as a
// screen reader's menu support reads them: from the menu itself, not from its picture.
// "menu_text" writes one line per item to standard output, in UTF-8: its command id, a tab,
// 1 when it is owner-drawn (else 0), a tab and its text (empty for an item without one).
// Under Wine a menu can be read only in the process that holds it, so the reading is done
// there by menu_text_hook.dll, beside this program, placed in the menu's thread as a hook.
// Exit code 0 when written, 2 when no loupe runs, 3 when the loupe has no open menu, 4 when
// the menu did not answer or could not be read.
#include "menu_text.h"
#include "running_loupe.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring BesideThisProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

int Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    return 4;
}

} // namespace

int main() {
    HWND loupe = RunningLoupeOrComplain();
    if (!loupe) {
        return 2;
    }
    HWND menu = LoupeWindowOfClass(loupe, L"#32768");
    if (!menu) {
        std::fprintf(stderr, "no open menu\n");
        return 3;
    }
    HANDLE memory = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         MenuTextSize, MenuTextMemory);
    char* answer =
        memory ? static_cast<char*>(::MapViewOfFile(memory, FILE_MAP_READ, 0, 0, MenuTextSize))
               : nullptr;
    if (!answer) {
        return Fail("no memory for the answer");
    }
    HMODULE library = ::LoadLibraryW(BesideThisProgram(L"menu_text_hook.dll").c_str());
    const auto hook = library ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                    ::GetProcAddress(library, MenuTextHookName)))
                              : nullptr;
    if (!hook) {
        return Fail("menu_text_hook.dll not found beside this program");
    }
    const DWORD menuThread = ::GetWindowThreadProcessId(menu, nullptr);
    HHOOK placed = ::SetWindowsHookExW(WH_CALLWNDPROC, hook, library, menuThread);
    if (!placed) {
        return Fail("the hook could not be placed in the menu's thread");
    }
    DWORD_PTR result = 0;
    const bool answered = ::SendMessageTimeoutW(menu, ::RegisterWindowMessageW(MenuTextRequest), 0,
                                                0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
    ::UnhookWindowsHookEx(placed);
    if (!answered) {
        return Fail("the menu did not answer");
    }
    if (std::strncmp(answer, "ok\n", 3) != 0) {
        return Fail(answer[0] ? answer : "the hook did not answer");
    }
    std::fwrite(answer + 3, 1, std::strlen(answer + 3), stdout);
    return 0;
}
