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
    // No altered search order: what the library loads in turn comes from where the program
    // limited the search at its start, the system folder.
    return Library(::LoadLibraryW(path.c_str()));
}

} // namespace fw
