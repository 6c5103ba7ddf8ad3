#pragma once

#include <windows.h>

namespace fw {

// The program's UTF-16 texts are char16_t in the platform-free code; Windows calls them wchar_t.
inline const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

} // namespace fw
