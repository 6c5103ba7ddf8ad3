// The tools that act on the loupe find its window as a second start of the program does,
// and end with exit code 2 when no loupe runs.
#pragma once

#include "desktop/single_instance.h"

#include <cstdio>
#include <string>

inline HWND RunningLoupeOrComplain() {
    HWND loupe = FindRunningLoupe();
    if (!loupe) {
        std::fprintf(stderr, "no loupe window found\n");
    }
    return loupe;
}

namespace running_loupe_detail {

struct Search {
    DWORD Process;
    bool (*Matches)(HWND window, const wchar_t* wanted);
    const wchar_t* Wanted;
    HWND Found;
};

inline BOOL CALLBACK Visit(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == search.Process && ::IsWindowVisible(window) &&
        search.Matches(window, search.Wanted)) {
        search.Found = window;
        return FALSE;
    }
    return TRUE;
}

inline bool HasCaption(HWND window, const wchar_t* caption) {
    wchar_t text[256] = {};
    return ::GetWindowTextW(window, text, 256) && std::wstring(text) == caption;
}

inline bool HasClass(HWND window, const wchar_t* name) {
    wchar_t text[64] = {};
    return ::GetClassNameW(window, text, 64) && std::wstring(text) == name;
}

inline HWND VisibleWindowOf(HWND loupe, bool (*matches)(HWND, const wchar_t*),
                            const wchar_t* wanted) {
    Search search{0, matches, wanted, nullptr};
    ::GetWindowThreadProcessId(loupe, &search.Process);
    ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

} // namespace running_loupe_detail

// A visible top-level window of the loupe's process, by its caption or by its class.
inline HWND LoupeWindowWithCaption(HWND loupe, const wchar_t* caption) {
    return running_loupe_detail::VisibleWindowOf(loupe, running_loupe_detail::HasCaption, caption);
}
inline HWND LoupeWindowOfClass(HWND loupe, const wchar_t* name) {
    return running_loupe_detail::VisibleWindowOf(loupe, running_loupe_detail::HasClass, name);
}
