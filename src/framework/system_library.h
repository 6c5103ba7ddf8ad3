// Libraries the program loads after its start, always from the system folder by full path:
// never one that a download left beside the program or in the current folder.
#pragma once

#include "framework/handles.h"

namespace fw {

// name: a file name such as L"dwmapi.dll". Empty when the system has no such library.
Library LoadSystemLibrary(const wchar_t* name);

// The address of function in library, as the pointer type F; null when it is missing.
template <class F>
F LibraryFunction(const Library& library, const char* function) {
    return library ? reinterpret_cast<F>(
                         reinterpret_cast<void*>(::GetProcAddress(library.Get(), function)))
                   : nullptr;
}

} // namespace fw
