#pragma once

#include <windows.h>

#include <string>

namespace fw {

// The program's UTF-16 texts are char16_t in the platform-free code; Windows calls them wchar_t.
inline const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

// A window's text for the platform-free code, which reads char16_t.
inline std::u16string Utf16(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace fw
