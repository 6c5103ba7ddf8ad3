#include "framework/system_text.h"

#include "framework/handles.h"

#include <windows.h>

namespace fw {
namespace {

struct FreeLocalMemory {
    void operator()(wchar_t* memory) const { ::LocalFree(memory); }
};

} // namespace

std::wstring SystemText(uint32_t code, uint16_t language) {
    // A text with inserts (%1) keeps them as they are: nothing is known to fill them with.
    constexpr DWORD Flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    for (const DWORD asked : {DWORD{language}, DWORD{0}}) {
        wchar_t* text = nullptr;
        const DWORD length = ::FormatMessageW(Flags, nullptr, code, asked,
                                              reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        const Owned<wchar_t*, FreeLocalMemory> owned(text);
        if (length > 0 && text) {
            return std::wstring(text, length);
        }
    }
    return {};
}

} // namespace fw
