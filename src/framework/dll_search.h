// Where a process looks for the DLLs it loads after it has started.
#pragma once

#include <windows.h>

namespace fw {

// Every DLL loaded from here on, by the program, the shell or the common controls, comes from
// the system folder, never from the program's folder or the current one, where a download may
// have left one. What the program imports is already taken from there: only DLLs that Windows
// always loads from the system folder (the KnownDLLs). Looked up at run time: Windows 7 has the
// function only with an update, and a static import would keep the program from starting
// without it; there, at least the current folder leaves the search. Called first, before
// anything can load a DLL.
inline void LoadDllsFromSystemFolderOnly() {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDirectories = reinterpret_cast<SetDirectories>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (!setDirectories || !setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        ::SetDllDirectoryW(L"");
    }
}

} // namespace fw
