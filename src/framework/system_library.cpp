#include "framework/system_library.h"

#include <string>

namespace fw {

Library LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return Library();
    }
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return Library(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

} // namespace fw
